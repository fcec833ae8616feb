#pragma once
// What every typed parser shares: compiling a formula text against a context, and the cache of
// parsed texts (per parser, keyed by text) that makes compiling a known text cheap.
//
// A typed parser `P` derives from `ExpressionParserBase<P, T>` and supplies, as const members:
// `False()`, `True()`, `Parse(text)` (a number literal; may throw hm::core::FormatException or
// OverflowException), `Negate`, `Add`, `Sub`, `Mul`, `Div`, `Mod`, `Pow`, `Equal`, `NotEqual`,
// `LessThan`, `LessThanOrEqual`, `GreaterThan`, `GreaterThanOrEqual` (each giving True or
// False) and `IsTrue(v)`.
//
// `Compile` throws `ExpressionException` for a text that does not parse (see
// ExpressionProgram.h), a literal the parser cannot read, or a name the context does not
// have ("Variable 'x' not defined"). A failed text leaves nothing in the cache.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/expressions/CompiledExpression.h"
#include "data/expressions/ExpressionContext.h"
#include "data/expressions/ExpressionException.h"
#include "data/expressions/ExpressionProgram.h"
#include "platform/core/Exceptions.h"

namespace Velloran::ExpressionParser {

template <typename Derived, typename T>
class ExpressionParserBase {
public:
    using ValueType = T;

    CompiledExpression<Derived> Compile(std::string_view text, const ExpressionContext<T>& context,
                                        bool useCache = true) {
        std::shared_ptr<const TypedProgram<T>> program = useCache ? Cached(text) : Read(text);
        std::vector<std::function<T()>> variables;
        variables.reserve(program->program->variables.size());
        for (const std::string& name : program->program->variables) {
            const auto* variable = context.FindVariable(name);
            if (!variable) throw ExpressionException("Variable '" + name + "' not defined");
            variables.push_back(*variable);
        }
        return CompiledExpression<Derived>(Self(), std::move(program), std::move(variables));
    }

    CompiledPredicate<Derived> CompilePredicate(std::string_view text, const ExpressionContext<T>& context,
                                                bool useCache = true) {
        return CompiledPredicate<Derived>(Self(), Compile(text, context, useCache));
    }

    size_t CacheSize() const { return cache_.size(); }
    void ClearCache() { cache_.clear(); }

protected:
    ExpressionParserBase() = default;
    ~ExpressionParserBase() = default;

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    std::shared_ptr<const TypedProgram<T>> Read(std::string_view text) const {
        auto typed = std::make_shared<TypedProgram<T>>();
        typed->program = BuildProgram(text);
        typed->constants.reserve(typed->program->literals.size());
        for (const Literal& literal : typed->program->literals) {
            switch (literal.kind) {
                case LiteralKind::True: typed->constants.push_back(Self().True()); break;
                case LiteralKind::False: typed->constants.push_back(Self().False()); break;
                case LiteralKind::Number:
                    try {
                        typed->constants.push_back(Self().Parse(literal.text));
                    } catch (const hm::core::Exception& error) {
                        throw ExpressionException("Cannot read the number '" + literal.text + "': " + error.what());
                    }
                    break;
            }
        }
        return typed;
    }

    std::shared_ptr<const TypedProgram<T>> Cached(std::string_view text) {
        if (const auto found = cache_.find(text); found != cache_.end()) return found->second;
        auto program = Read(text);
        cache_.emplace(std::string(text), program);
        return program;
    }

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::shared_ptr<const TypedProgram<T>>, TextHash, std::equal_to<>> cache_;
};

}  // namespace Velloran::ExpressionParser

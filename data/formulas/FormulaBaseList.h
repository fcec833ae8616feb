#pragma once
// A per-level formula list: one expression text per level over the variable `n`. Reading level
// i evaluates the text at min(i, count - 1) with `n` = `Cast(i)` and caches the value, so a
// list shorter than the levels repeats its last text. Each distinct text is compiled once per
// list (through the parser's own text cache); each level is evaluated once.
//
// A list is shared by every copy of the row that holds it (hold it by `std::shared_ptr`); it is
// neither copyable nor movable, because its context reads its own `currentN`.
//
// Failures (`operator[]`):
// - a negative index: `hm::core::ArgumentOutOfRangeException` "index must be positive"
//   (on the parameter "index"); nothing is cached;
// - no texts: `hm::core::InvalidOperationException` "Has no formula or formula invalid";
// - a text that does not compile: `ExpressionException` naming the list and the text, with the
//   package's reason; that level stays uncached and the next read tries again.
// Main thread only: an evaluation mutates `currentN` and the cache.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/expressions/CompiledExpression.h"
#include "data/expressions/ExpressionContext.h"
#include "data/expressions/ExpressionException.h"
#include "platform/core/Exceptions.h"

namespace Brindlewick::QVF {

// The failure of a text that does not compile: an `ExpressionException` naming the kind of
// owner ("Formula list", "Formula"), its name and the text, then the package's reason.
[[noreturn]] void ThrowFormulaCompileError(const char* kind, const std::string& name, const std::string& text,
                                           const Velloran::ExpressionParser::ExpressionException& reason);

template <typename TValue, typename TParser>
class FormulaBaseList {
public:
    FormulaBaseList(const FormulaBaseList&) = delete;
    FormulaBaseList& operator=(const FormulaBaseList&) = delete;
    virtual ~FormulaBaseList() = default;

    // True when the list has at least one text (the texts are not parsed for this).
    bool IsValid() const { return !expressions.empty(); }

    TValue operator[](int index) {
        if (index < 0) throw hm::core::ArgumentOutOfRangeException("index must be positive");
        const auto at = static_cast<size_t>(index);
        if (at < values.size() && values[at]) return *values[at];
        if (!IsValid()) throw hm::core::InvalidOperationException("Has no formula or formula invalid");
        return Evaluate(at);
    }

    const std::vector<std::string>& Expressions() const { return expressions; }
    // The asset name, for failures; empty for a list built in code.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Replaces the texts (asset loading) and forgets everything computed from the old ones.
    void SetExpressions(std::vector<std::string> texts) {
        expressions = std::move(texts);
        values.clear();
        compiledExpressions.clear();
    }

protected:
    explicit FormulaBaseList(TParser& parser) : parser(parser) {}
    FormulaBaseList(TParser& parser, std::vector<std::string> texts) : expressions(std::move(texts)), parser(parser) {}
    // Evaluates every level 0 to count - 1, so a bad text fails at once. The lists' constructors
    // taking texts call it (`Cast` is not available to this base's constructor).
    void EvaluateAll() {
        for (size_t i = 0; i < expressions.size(); ++i) Evaluate(i);
    }

    // The value of `n` for a level index.
    virtual TValue Cast(int index) const = 0;

private:
    TValue Evaluate(size_t index) {
        if (values.size() < index + 1) values.resize(index + 1);
        if (values[index]) return *values[index];
        currentN = Cast(static_cast<int>(index));
        if (!nRegistered) {
            context.RegisterVariable("n", [this] { return currentN; });
            nRegistered = true;
        }
        const std::string& text = expressions[std::min(index, expressions.size() - 1)];
        auto compiled = compiledExpressions.find(text);
        if (compiled == compiledExpressions.end()) {
            try {
                compiled = compiledExpressions.emplace(text, parser.Compile(text, context, true)).first;
            } catch (const Velloran::ExpressionParser::ExpressionException& error) {
                ThrowFormulaCompileError("Formula list", name, text, error);
            }
        }
        const TValue value = compiled->second.Evaluate();
        values[index] = value;
        return value;
    }

    std::vector<std::string> expressions;
    std::vector<std::optional<TValue>> values;
    Velloran::ExpressionParser::ExpressionContext<TValue> context;
    TParser& parser;
    std::unordered_map<std::string, Velloran::ExpressionParser::CompiledExpression<TParser>> compiledExpressions;
    bool nRegistered = false;
    TValue currentN{};
    std::string name;
};

}  // namespace Brindlewick::QVF

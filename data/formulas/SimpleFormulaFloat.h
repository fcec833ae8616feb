#pragma once
// One formula over `n`, evaluated at a key the caller gives (`SimpleFormulaFloat` over floats).
// The text is compiled once; values are not cached, every read evaluates.
// Failures: no text (or an empty one): `hm::core::InvalidOperationException` "Has no formula or
// formula invalid"; a text that does not compile: `ExpressionException` naming the formula and
// the text. Not copyable or movable (its context reads its own `currentN`). Main thread only.

#include <string>
#include <unordered_map>
#include <utility>

#include "data/expressions/ExpressionContext.h"
#include "data/expressions/FloatExpressionParser.h"
#include "data/formulas/FormulaBaseList.h"

namespace Brindlewick::QVF {

template <typename TValue, typename TParser>
class SimpleFormulaBase {
public:
    SimpleFormulaBase(const SimpleFormulaBase&) = delete;
    SimpleFormulaBase& operator=(const SimpleFormulaBase&) = delete;
    virtual ~SimpleFormulaBase() = default;

    bool IsValid() const { return !expression.empty(); }

    TValue operator[](TValue key) {
        if (!IsValid()) throw hm::core::InvalidOperationException("Has no formula or formula invalid");
        currentN = key;
        if (!nRegistered) {
            context.RegisterVariable("n", [this] { return currentN; });
            nRegistered = true;
        }
        auto compiled = compiledExpressions.find(expression);
        if (compiled == compiledExpressions.end()) {
            try {
                compiled = compiledExpressions.emplace(expression, parser.Compile(expression, context, true)).first;
            } catch (const Velloran::ExpressionParser::ExpressionException& error) {
                ThrowFormulaCompileError("Formula", name, expression, error);
            }
        }
        return compiled->second.Evaluate();
    }

    const std::string& Expression() const { return expression; }
    void SetExpression(std::string text) { expression = std::move(text); }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

protected:
    explicit SimpleFormulaBase(TParser& parser) : parser(parser) {}
    SimpleFormulaBase(TParser& parser, std::string text) : expression(std::move(text)), parser(parser) {}

private:
    std::string expression;
    Velloran::ExpressionParser::ExpressionContext<TValue> context;
    TParser& parser;
    std::unordered_map<std::string, Velloran::ExpressionParser::CompiledExpression<TParser>> compiledExpressions;
    bool nRegistered = false;
    TValue currentN{};
    std::string name;
};

class SimpleFormulaFloat final : public SimpleFormulaBase<float, Velloran::ExpressionParser::FloatExpressionParser> {
public:
    SimpleFormulaFloat() : SimpleFormulaBase(Velloran::ExpressionParser::FloatExpressionParser::Instance()) {}
    explicit SimpleFormulaFloat(std::string text)
        : SimpleFormulaBase(Velloran::ExpressionParser::FloatExpressionParser::Instance(), std::move(text)) {}
};

}  // namespace Brindlewick::QVF

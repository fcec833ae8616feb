#pragma once
// A formula over game state: a text plus the context asset that names the globals it may use.
// It is compiled once (float parser, shared text cache) and evaluated live on every read, so it
// always reflects the current values of those globals.
//
// - `BoolValue`: the text read as a predicate (true when not approximately 0).
// - `FloatValue`: its value.
// - `IntValue`: `FloatValue` made an integer: truncated and clamped, +infinity gives INT_MIN,
//   NaN gives 0.
// A text that does not compile throws `ExpressionException` on the read; nothing is kept, and
// the next read tries again. A context that is gone throws `hm::core::InvalidOperationException`.
// Copying an expression copies what it has compiled. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/expressions/CompiledExpression.h"
#include "data/expressions/FloatExpressionParser.h"
#include "data/global_expressions/ExpressionContext.h"

namespace Code {

class Expression {
public:
    // Empty; the fields come from asset data.
    Expression() = default;
    // Throws `hm::core::ArgumentNullException` naming "expr" or "context" when either is absent
    // (a context asset already destroyed counts as absent), then compiles the text once so a
    // bad text fails here.
    Expression(std::optional<std::string> expr, std::weak_ptr<ExpressionContext> context);

    bool BoolValue();
    float FloatValue();
    std::int32_t IntValue();

    const std::optional<std::string>& Expr() const { return expr; }
    std::shared_ptr<ExpressionContext> Context() const { return context.lock(); }

private:
    std::shared_ptr<ExpressionContext> RequireContext() const;
    const std::string& RequireText() const;

    std::optional<std::string> expr;
    std::weak_ptr<ExpressionContext> context;
    std::optional<Velloran::ExpressionParser::CompiledPredicate<Velloran::ExpressionParser::FloatExpressionParser>>
        boolExpression;
    std::optional<Velloran::ExpressionParser::CompiledExpression<Velloran::ExpressionParser::FloatExpressionParser>>
        floatExpression;
};

}  // namespace Code

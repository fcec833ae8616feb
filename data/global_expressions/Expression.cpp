/*
 * Compiles a text against its context asset and evaluates it as a float, a predicate or an
 * integer. The float and predicate forms are compiled separately and kept after their first
 * successful read. The constructor's own compile is only a check whose result is dropped.
 */
#include "data/global_expressions/Expression.h"

#include "data/expressions/IntExpressionParser.h"
#include "platform/core/Exceptions.h"

namespace Code {
namespace {

using Velloran::ExpressionParser::FloatExpressionParser;

[[noreturn]] void ThrowAbsent(const char* parameter) {
    throw hm::core::ArgumentNullException(std::string("Value cannot be null. (Parameter '") + parameter + "')");
}

}  // namespace

Expression::Expression(std::optional<std::string> expr, std::weak_ptr<ExpressionContext> context)
    : expr(std::move(expr)), context(std::move(context)) {
    // `this->` is needed: the plain names are the parameters, already moved from.
    if (!this->expr) ThrowAbsent("expr");
    const auto asset = this->context.lock();
    if (!asset) ThrowAbsent("context");
    (void)FloatExpressionParser::Instance().Compile(*this->expr, asset->Context(), true);
}

// The returned owner keeps the asset alive while the caller compiles against the reference it got
// from `Context()`.
std::shared_ptr<ExpressionContext> Expression::RequireContext() const {
    auto asset = context.lock();
    if (!asset) throw hm::core::InvalidOperationException("Expression has no context");
    return asset;
}

const std::string& Expression::RequireText() const {
    if (!expr) throw hm::core::InvalidOperationException("Expression has no text");
    return *expr;
}

// Once compiled, later reads skip both Require checks, so they no longer need the context asset to
// exist.
float Expression::FloatValue() {
    if (!floatExpression)
        floatExpression = FloatExpressionParser::Instance().Compile(RequireText(), RequireContext()->Context(), true);
    return floatExpression->Evaluate();
}

bool Expression::BoolValue() {
    if (!boolExpression)
        boolExpression =
            FloatExpressionParser::Instance().CompilePredicate(RequireText(), RequireContext()->Context(), true);
    return boolExpression->Evaluate();
}

// Shares the compiled float form, so 2.9 is read as a float and then truncated to 2.
std::int32_t Expression::IntValue() {
    return Velloran::ExpressionParser::IntExpressionParser::FromDouble(FloatValue());
}

}  // namespace Code

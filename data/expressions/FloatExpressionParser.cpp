/*
 * Creates the shared float parser on first use and reads number literals, whose failures the base
 * class rethrows as ExpressionException.
 */
#include "data/expressions/FloatExpressionParser.h"

#include "platform/core/NumberStyles.h"

namespace Velloran::ExpressionParser {

FloatExpressionParser& FloatExpressionParser::Instance() {
    static FloatExpressionParser instance;
    return instance;
}

float FloatExpressionParser::Parse(std::string_view text) const {
    return hm::core::ParseFloatOrThrow(text, hm::core::NumberStyles::Any);
}

}  // namespace Velloran::ExpressionParser

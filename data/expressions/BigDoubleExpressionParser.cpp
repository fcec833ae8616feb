/*
 * Holds the shared parser as a function-local static, built on first use.
 */
#include "data/expressions/BigDoubleExpressionParser.h"

namespace Velloran::ExpressionParser {

BigDoubleExpressionParser& BigDoubleExpressionParser::Instance() {
    static BigDoubleExpressionParser instance;
    return instance;
}

}  // namespace Velloran::ExpressionParser

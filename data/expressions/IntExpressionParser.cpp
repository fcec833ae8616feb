/*
 * Creates the shared instances of both integer parsers, each a function-local static built on
 * first call with its own text cache.
 */
#include "data/expressions/IntExpressionParser.h"

#include "data/expressions/ProtectedIntExpressionParser.h"

namespace Velloran::ExpressionParser {

IntExpressionParser& IntExpressionParser::Instance() {
    static IntExpressionParser instance;
    return instance;
}

ProtectedIntExpressionParser& ProtectedIntExpressionParser::Instance() {
    static ProtectedIntExpressionParser instance;
    return instance;
}

}  // namespace Velloran::ExpressionParser

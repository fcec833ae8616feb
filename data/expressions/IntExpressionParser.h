#pragma once
// The parser of the integer formula lists, with the rules of `IntegerExpressionParser`.
// `Instance()` is the one shared parser (and text cache) of those lists.

#include "data/expressions/IntegerExpressionParser.h"

namespace Velloran::ExpressionParser {

class IntExpressionParser final : public IntegerExpressionParser<IntExpressionParser> {
public:
    static IntExpressionParser& Instance();
    static void ResetInstance() { Instance().ClearCache(); }
};

}  // namespace Velloran::ExpressionParser

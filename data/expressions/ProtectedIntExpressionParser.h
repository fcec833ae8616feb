#pragma once
// The parser of the protected integer lists (gem-upgrade prices, card-rarity points): every
// result equals `IntExpressionParser`'s; it keeps a text cache and an `Instance()` of its own.

#include "data/expressions/IntegerExpressionParser.h"

namespace Velloran::ExpressionParser {

class ProtectedIntExpressionParser final : public IntegerExpressionParser<ProtectedIntExpressionParser> {
public:
    static constexpr Int MinusOne = -1;
    static constexpr Int Zero = 0;
    static constexpr Int One = 1;

    static ProtectedIntExpressionParser& Instance();
    static void ResetInstance() { Instance().ClearCache(); }

    // Multiplying by -1 wraps like the shared negation, so INT_MIN stays INT_MIN.
    Int Negate(Int v) const { return Mul(v, MinusOne); }
};

}  // namespace Velloran::ExpressionParser

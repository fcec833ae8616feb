#pragma once
// The parser of the big-number formula lists: the big-number operators with their tolerant
// comparisons, giving `One` or `Zero`. Literals read with `BigDouble::Parse`.
// - x % y is x - y * RoundSmall(x / y, 200): a remainder against the nearest whole quotient,
//   so 7 % 4 is -1 and 5 % 4 is 1; x % 0 is x (x / 0 logs and gives Zero).
// - x ^ y is `BigDouble::Pow(x, y.ToDoubleUnsafe())`.
// - a value is true when it is not `Zero` (big-number inequality).
// `Instance()` is the one shared parser (and text cache) of those lists.

#include <string_view>

#include "data/expressions/ExpressionParserBase.h"
#include "foundation/numeric/BigDouble.h"

namespace Velloran::ExpressionParser {

class BigDoubleExpressionParser final
    : public ExpressionParserBase<BigDoubleExpressionParser, Skerrow::Numeric::BigDouble> {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr BigDouble Zero = BigDouble::Zero;
    static constexpr BigDouble One{1.0, 0};
    static constexpr int ModuloRoundLimit = 200;

    static BigDoubleExpressionParser& Instance();
    static void ResetInstance() { Instance().ClearCache(); }

    BigDouble False() const { return Zero; }
    BigDouble True() const { return One; }
    BigDouble Parse(std::string_view text) const { return BigDouble::Parse(text); }
    BigDouble Negate(const BigDouble& v) const { return -v; }
    BigDouble Add(const BigDouble& a, const BigDouble& b) const { return a + b; }
    BigDouble Sub(const BigDouble& a, const BigDouble& b) const { return a - b; }
    BigDouble Mul(const BigDouble& a, const BigDouble& b) const { return a * b; }
    BigDouble Div(const BigDouble& a, const BigDouble& b) const { return a / b; }
    BigDouble Mod(const BigDouble& a, const BigDouble& b) const { return a - b * (a / b).RoundSmall(ModuloRoundLimit); }
    BigDouble Pow(const BigDouble& a, const BigDouble& b) const { return BigDouble::Pow(a, b.ToDoubleUnsafe()); }
    BigDouble Equal(const BigDouble& a, const BigDouble& b) const { return a == b ? One : Zero; }
    BigDouble NotEqual(const BigDouble& a, const BigDouble& b) const { return a != b ? One : Zero; }
    BigDouble LessThan(const BigDouble& a, const BigDouble& b) const { return a < b ? One : Zero; }
    BigDouble LessThanOrEqual(const BigDouble& a, const BigDouble& b) const { return a <= b ? One : Zero; }
    BigDouble GreaterThan(const BigDouble& a, const BigDouble& b) const { return a > b ? One : Zero; }
    BigDouble GreaterThanOrEqual(const BigDouble& a, const BigDouble& b) const { return a >= b ? One : Zero; }
    bool IsTrue(const BigDouble& v) const { return v != Zero; }
};

}  // namespace Velloran::ExpressionParser

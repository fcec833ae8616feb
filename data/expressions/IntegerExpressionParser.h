#pragma once
// The rules of the 32-bit integer parsers, shared by `IntExpressionParser` and
// `ProtectedIntExpressionParser`:
// - negate, add, subtract, multiply wrap in two's complement (-INT_MIN is INT_MIN);
// - division truncates toward zero; x / 0 is 0 and INT_MIN / -1 is INT_MIN;
// - x % y is x - (x / y) * y, so the sign follows the dividend; x % 0 is x and x % -1 is 0;
// - x ^ y is computed in double and made an integer by `FromDouble`;
// - comparisons give 1 or 0; a value is true when it is not 0.
// Number literals must be whole numbers within 32 bits (invariant culture, every number style).
// C++ leaves signed overflow and INT_MIN / -1 undefined, so each rule is spelled out here.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "data/expressions/ExpressionParserBase.h"
#include "platform/core/NumberStyles.h"

namespace Velloran::ExpressionParser {

template <typename Derived>
class IntegerExpressionParser : public ExpressionParserBase<Derived, std::int32_t> {
public:
    using Int = std::int32_t;

    // A double made a 32-bit integer: positive infinity gives INT_MIN, NaN gives 0, anything
    // else is truncated toward zero and clamped to [INT_MIN, INT_MAX].
    static Int FromDouble(double value) {
        if (std::isnan(value)) return 0;
        if (value == std::numeric_limits<double>::infinity()) return std::numeric_limits<Int>::min();
        const double truncated = std::trunc(value);
        if (truncated >= 2147483647.0) return std::numeric_limits<Int>::max();
        if (truncated <= -2147483648.0) return std::numeric_limits<Int>::min();
        return static_cast<Int>(truncated);
    }

    Int False() const { return 0; }
    Int True() const { return 1; }
    Int Parse(std::string_view text) const { return hm::core::ParseInt32OrThrow(text, hm::core::NumberStyles::Any); }
    Int Negate(Int v) const { return Wrap(0u - static_cast<std::uint32_t>(v)); }
    Int Add(Int a, Int b) const { return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
    Int Sub(Int a, Int b) const { return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
    Int Mul(Int a, Int b) const { return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
    Int Div(Int a, Int b) const {
        if (b == 0) return 0;
        if (b == -1) return Negate(a);
        return a / b;
    }
    Int Mod(Int a, Int b) const {
        if (b == 0) return a;
        if (b == -1) return 0;
        return a % b;
    }
    Int Pow(Int a, Int b) const { return FromDouble(std::pow(static_cast<double>(a), static_cast<double>(b))); }
    Int Equal(Int a, Int b) const { return a == b ? 1 : 0; }
    Int NotEqual(Int a, Int b) const { return a != b ? 1 : 0; }
    Int LessThan(Int a, Int b) const { return a < b ? 1 : 0; }
    Int LessThanOrEqual(Int a, Int b) const { return a <= b ? 1 : 0; }
    Int GreaterThan(Int a, Int b) const { return a > b ? 1 : 0; }
    Int GreaterThanOrEqual(Int a, Int b) const { return a >= b ? 1 : 0; }
    bool IsTrue(Int v) const { return v != 0; }

protected:
    static Int Wrap(std::uint32_t bits) { return static_cast<Int>(bits); }  // modular since C++20
};

}  // namespace Velloran::ExpressionParser

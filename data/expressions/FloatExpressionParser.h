#pragma once
// The package's own parser over 32-bit floats: IEEE float arithmetic (x / 0 is an infinity or
// NaN), C's fmodf and powf, approximate equality (|b - a| < max(1e-6 * max(|a|, |b|), 8 times
// the smallest positive float)), exact ordering that is false for NaN, and truth as "not
// approximately 0". Number literals read with the invariant culture and every number style.
// `Instance()` is the one shared parser (and text cache) of the float formulas.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "data/expressions/ExpressionParserBase.h"

namespace Velloran::ExpressionParser {

class FloatExpressionParser final : public ExpressionParserBase<FloatExpressionParser, float> {
public:
    static FloatExpressionParser& Instance();
    // Empties the shared instance's text cache (for tests).
    static void ResetInstance() { Instance().ClearCache(); }

    static bool Approximately(float a, float b) {
        return std::fabs(b - a) <
               std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    }

    float False() const { return 0.0f; }
    float True() const { return 1.0f; }
    float Parse(std::string_view text) const;
    float Negate(float v) const { return -v; }
    float Add(float a, float b) const { return a + b; }
    float Sub(float a, float b) const { return a - b; }
    float Mul(float a, float b) const { return a * b; }
    float Div(float a, float b) const { return a / b; }
    float Mod(float a, float b) const { return std::fmod(a, b); }
    float Pow(float a, float b) const { return std::pow(a, b); }
    float Equal(float a, float b) const { return Approximately(a, b) ? 1.0f : 0.0f; }
    float NotEqual(float a, float b) const { return Approximately(a, b) ? 0.0f : 1.0f; }
    float LessThan(float a, float b) const { return a < b ? 1.0f : 0.0f; }
    float LessThanOrEqual(float a, float b) const { return a <= b ? 1.0f : 0.0f; }
    float GreaterThan(float a, float b) const { return a > b ? 1.0f : 0.0f; }
    float GreaterThanOrEqual(float a, float b) const { return a >= b ? 1.0f : 0.0f; }
    bool IsTrue(float v) const { return !Approximately(v, 0.0f); }
};

}  // namespace Velloran::ExpressionParser

/*
 * Stores a big number and writes it as label text, either as plain digits or as a short number
 * with a suffix, picked by its power of ten. Setting a different value reports the change.
 */
#include "foundation/styles/ViewVariableBigDouble.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric/BigString.h"

using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2};

// Halves to the even neighbour; from 1e16 on nothing is left to round.
double RoundHalfEven(double value, int decimals) {
    // The negated test also catches NaN, which fails every less-than comparison and is returned as
    // it is.
    if (!(std::fabs(value) < 1e16)) return value;
    return std::nearbyint(value * kPowers[decimals]) / kPowers[decimals];
}

}  // namespace

void ViewVariableBigDouble::SetValue(const BigDouble& value) {
    if (value_.numerator == value.numerator && value_.exponent == value.exponent) return;
    value_ = value;
    Changed();
}

void ViewVariableBigDouble::AppendValueTo(hm::ui::TextBuilder& builder) const {
    const BigDouble& d = value_;
    if (d == BigDouble::Zero) {
        builder.Append('0');
        return;
    }
    if (d.exponent <= 2) {
        const auto value = static_cast<float>(BigDouble::Pow10(d.exponent) * d.numerator);
        const int decimals = static_cast<int>(std::min<std::int64_t>(2, 2 - d.exponent));
        builder.AppendFloat(value, decimals, false);
        return;
    }
    // 12345 is 1.2345 with exponent 4: k is 1, decimals is 1, 12.345 rounds to 12.3, and power 3
    // picks the suffix at index 1.
    const auto k = static_cast<int>(d.exponent % 3);
    const int decimals = 2 - k;
    const auto value = static_cast<float>(RoundHalfEven(d.numerator * Exponents[static_cast<size_t>(k)], decimals));
    builder.AppendFloat(value, decimals, true);
    const std::int64_t power = d.exponent - k;
    if (power < static_cast<std::int64_t>(3 * BigString::Names.size()))
        builder.Append(BigString::Names[static_cast<size_t>(power / 3)]);
    else
        builder.Append(BigString::GenerateCurrency(power));
}

#include "foundation/numeric/BigDouble.h"

#include <algorithm>
#include <bit>
#include <ostream>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace Skerrow::Numeric {
namespace {

// A double made a 64-bit integer by truncation; out-of-range values saturate and NaN gives 0
// (a plain cast would be undefined).
std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Rounding to a number of decimals, halves away from zero: scale, split off the fraction,
// step away from zero on a half or more, scale back. Values of 1e16 and up have no decimals
// left to round and come back unchanged.
double RoundHalfAwayFromZero(double value, int decimals) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!(std::fabs(value) < 1e16)) return value;
    const double power = kPowers[decimals];
    double whole = 0.0;
    const double fraction = std::modf(value * power, &whole);
    if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1.0 : -1.0;
    return whole / power;
}

std::int32_t HashOf(double value) {
    if (value == 0) return 0;  // 0 and -0 hash alike
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

std::int32_t HashOf(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

void BigDouble::LogInfinity() { hm::core::Log::Error("Trying to create BigDouble from Infinity"); }

void BigDouble::ThrowNormalizeFailed(double numerator, std::int64_t exponent) {
    throw hm::core::ArithmeticException("BigDouble failed to Normalize(" + hm::core::FormatGeneral(numerator, 15) +
                                        ", " + std::to_string(exponent) + ")");
}

void BigDouble::ThrowTooSmall() { throw hm::core::InvalidOperationException("Too small"); }

BigDouble BigDouble::Pow(const BigDouble& num, double exp) {
    const double e = static_cast<double>(num.exponent) * exp;
    const double f = std::fmod(e, 1.0);
    const double m = std::pow(num.numerator, exp) * std::pow(10.0, f);
    // An overflowing mantissa is squared from the half power. (An infinite `exp` makes `f` and
    // so `m` NaN, which ends here.)
    if (std::isinf(m)) {
        const BigDouble half = Pow(num, exp * 0.5);
        return half * half;
    }
    return Create(m, TruncateToInt64(e - f));
}

BigDouble BigDouble::Floor(int precision) const {
    if (*this == Zero) return Zero;
    const std::int64_t p = std::min<std::int64_t>(exponent, precision);
    const double scale = Pow10(p);
    // 10^p below the smallest double would make the quotient 0/0.
    if (scale == 0.0) return Zero;
    const double scaled = numerator * scale;
    // Digits kept beyond what a double holds: there is nothing below them to drop.
    if (!std::isfinite(scaled)) return *this;
    const double floored = std::floor(scaled);
    const double mantissa = floored / scale;
    // A value just below 0 floors to -1, whose mantissa at a tiny exponent is no double.
    if (!std::isfinite(mantissa)) return Create(floored, SubtractExponents(exponent, p));
    return {mantissa, exponent};
}

BigDouble BigDouble::Round(int precision) const {
    if (precision < 0 || precision > 15)
        throw hm::core::ArgumentOutOfRangeException(
            "Rounding digits must be between 0 and 15, inclusive. (Parameter 'digits')");
    return Create(RoundHalfAwayFromZero(numerator, precision), exponent);
}

BigDouble BigDouble::RoundSmall(int expToRound) const {
    if (exponent > expToRound) return *this;
    if (*this == Zero) return Zero;
    // Rounding the mantissa to `exponent` decimals rounds the value to an integer.
    if (exponent >= 0 && exponent <= 15) return Create(RoundHalfAwayFromZero(numerator, static_cast<int>(exponent)), exponent);
    // From 10^16 on a double mantissa has no fractional digits left.
    if (exponent > 15) return *this;
    // Below 1 in magnitude: the nearest integer is 0 or 1 (with the sign).
    return Create(RoundHalfAwayFromZero(ToDoubleUnsafe(), 0), 0);
}

int BigDouble::CompareTo(const BigDouble& another) const {
    if (*this > another) return 1;
    if (*this == another) return 0;
    return -1;
}

std::int32_t BigDouble::GetHashCode() const {
    const auto exponentHash = static_cast<std::uint32_t>(HashOf(exponent));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(HashOf(numerator)) ^ (exponentHash << 2));
}

float BigDouble::ToFloatOrThrow() const {
    const float value = ToFloatUnsafe();
    if (std::isinf(value)) throw hm::core::OverflowException("Failed to covert BigDouble to float");
    return value;
}

std::int32_t BigDouble::RoundToIntUnsafe() const {
    const double rounded = std::nearbyint(static_cast<double>(ToFloatUnsafe()));
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

std::ostream& operator<<(std::ostream& out, const BigDouble& value) {
    return out << "BigDouble(" << hm::core::FormatShortest(value.numerator) << ", " << value.exponent << ")";
}

}  // namespace Skerrow::Numeric

#pragma once
// The economy's number: a decimal scientific value `numerator` x 10^`exponent` with a double
// mantissa and a signed 64-bit exponent, so amounts stay representable far beyond a double.
//
// - Normal form: every operation returns a value made by `Create`: `Zero`, or a mantissa whose
//   magnitude lies in [1, 10) or in the narrow band just below 1 that `Create` leaves after
//   scaling down (99.9999999 becomes 0.999999999 x 10^2). The two-argument constructor stores
//   its fields unchanged (asset data), so such a value is brought to form only by arithmetic.
// - Comparisons are tolerant and exponent-first: on equal exponents mantissas within `EPSILON`
//   compare equal. Hashes come from the exact fields, so equal values may hash differently.
// - An infinite mantissa reaching `Create` logs "Trying to create BigDouble from Infinity" and
//   gives `Zero` (overflowing products, division by `Zero`, infinite doubles).
// - Exponent arithmetic saturates at the 64-bit limits instead of wrapping: values that large
//   are meaningless anyway, and no operation here can have undefined behaviour.
// - A default-constructed value is `Zero`.
// Arithmetic and comparison allocate nothing; only the text forms do.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace hm::core {
struct Culture;
}

namespace Skerrow::Numeric {

class BigDouble {
public:
    // The single-precision 1e-6 widened to double: the zero threshold of `Create` and the
    // tolerance of every comparison (on mantissas, so about a millionth of the power of ten).
    static constexpr double EPSILON = 9.999999974752427e-07;
    static const BigDouble Zero;
    // Steps `Create` may take to bring a mantissa to form before it gives up.
    static constexpr int MaxNormalizeSteps = 10000;

    double numerator;
    std::int64_t exponent;

    constexpr BigDouble() : numerator(0.0), exponent(std::numeric_limits<std::int64_t>::min()) {}
    // Stores both fields unchanged, with no normal form.
    constexpr BigDouble(double numerator, std::int64_t exponent) : numerator(numerator), exponent(exponent) {}
    // Any integer or floating value, brought to normal form: `Create(value, 0)`.
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    BigDouble(T value) : BigDouble(Create(static_cast<double>(value), 0)) {}  // NOLINT: implicit by design

    // Brings (`numerator`, `exponent`) to normal form. Throws `hm::core::ArithmeticException`
    // "BigDouble failed to Normalize({0}, {1})" if that takes more than `MaxNormalizeSteps`;
    // a NaN mantissa is kept as it is.
    static BigDouble Create(double numerator, std::int64_t exponent);

    static BigDouble Pow(const BigDouble& num, double exp);
    static BigDouble Abs(const BigDouble& a) { return a < Zero ? -a : a; }
    static BigDouble Max(const BigDouble& a, const BigDouble& b) { return a < b ? b : a; }
    static BigDouble Min(const BigDouble& a, const BigDouble& b) { return b < a ? b : a; }

    // Rounds down to a multiple of 10^max(0, exponent - precision), keeping the exponent and
    // not bringing the result to normal form (`Floor(0)` of 0.5 is mantissa 0 at exponent -1).
    BigDouble Floor(int precision) const;
    // The mantissa rounded to `precision` decimals, halves away from zero. Throws
    // `hm::core::ArgumentOutOfRangeException` unless 0 <= precision <= 15.
    BigDouble Round(int precision) const;
    // The value rounded to the nearest integer (halves away from zero) when its exponent is at
    // most `expToRound`; unchanged otherwise.
    BigDouble RoundSmall(int expToRound) const;

    int CompareTo(const BigDouble& another) const;
    bool Equals(const BigDouble& other) const { return *this == other; }
    std::int32_t GetHashCode() const;

    double ToDoubleUnsafe() const { return numerator * Pow10(exponent); }
    float ToFloatUnsafe() const { return static_cast<float>(ToDoubleUnsafe()); }
    // Throws `hm::core::OverflowException` "Failed to covert BigDouble to float" when the
    // value lies beyond single precision.
    float ToFloatOrThrow() const;
    // `ToFloatUnsafe` rounded to the nearest integer, halves to even; saturates at the 32-bit
    // limits, NaN gives 0.
    std::int32_t RoundToIntUnsafe() const;

    // The storage form: plain decimal while -startingExponent < exponent < startingExponent,
    // else mantissa "E" exponent ("1.5E+40"); "0" for zero. Culture-neutral.
    std::string ToString() const { return ToString(31); }
    std::string ToString(int startingExponent) const;
    // Reads the storage form, plain decimals and a comma as decimal separator. Throws
    // `hm::core::FormatException` for text that is not a number and
    // `hm::core::OverflowException` for a mantissa beyond a double or an exponent beyond 64 bits.
    static BigDouble Parse(std::string_view input);
    // The invariant culture with "." as decimal separator.
    static const hm::core::Culture& Culture();

    // 10^k in double, as the standard power function computes it (0 and infinity outside).
    static double Pow10(std::int64_t k);

    friend BigDouble operator+(const BigDouble& left, const BigDouble& right) {
        return left.exponent >= right.exponent ? Plus(left, right) : Plus(right, left);
    }
    friend BigDouble operator-(const BigDouble& left, const BigDouble& right) { return left + (-right); }
    friend BigDouble operator*(const BigDouble& left, const BigDouble& right) {
        return Create(left.numerator * right.numerator, AddExponents(left.exponent, right.exponent));
    }
    friend BigDouble operator/(const BigDouble& left, const BigDouble& right) {
        return Create(left.numerator / right.numerator, SubtractExponents(left.exponent, right.exponent));
    }
    friend BigDouble operator-(const BigDouble& left) { return Create(-left.numerator, left.exponent); }
    BigDouble& operator+=(const BigDouble& other) { return *this = *this + other; }
    BigDouble& operator-=(const BigDouble& other) { return *this = *this - other; }
    BigDouble& operator*=(const BigDouble& other) { return *this = *this * other; }
    BigDouble& operator/=(const BigDouble& other) { return *this = *this / other; }

    friend bool operator==(const BigDouble& left, const BigDouble& right) {
        return left.exponent == right.exponent && std::fabs(left.numerator - right.numerator) < EPSILON;
    }
    // Not the negation of ==: mantissas exactly EPSILON apart are neither equal nor unequal.
    friend bool operator!=(const BigDouble& left, const BigDouble& right) {
        return left.exponent != right.exponent || std::fabs(left.numerator - right.numerator) > EPSILON;
    }
    friend bool operator>(const BigDouble& left, const BigDouble& right) {
        if (left.exponent > right.exponent) return left.numerator > 0;
        if (left.exponent < right.exponent) return right.numerator < 0;
        return left.numerator > right.numerator + EPSILON;
    }
    friend bool operator>=(const BigDouble& left, const BigDouble& right) {
        if (left.exponent > right.exponent) return left.numerator > 0;
        if (left.exponent < right.exponent) return right.numerator < 0;
        return left.numerator >= right.numerator - EPSILON;
    }
    friend bool operator<(const BigDouble& left, const BigDouble& right) {
        if (left.exponent > right.exponent) return left.numerator < 0;
        if (left.exponent < right.exponent) return right.numerator > 0;
        return left.numerator + EPSILON < right.numerator;
    }
    friend bool operator<=(const BigDouble& left, const BigDouble& right) {
        if (left.exponent > right.exponent) return left.numerator < 0;
        if (left.exponent < right.exponent) return right.numerator > 0;
        return left.numerator - EPSILON <= right.numerator;
    }

private:
    static BigDouble Plus(const BigDouble& bigger, const BigDouble& smaller);
    static BigDouble Normalize(double numerator, std::int64_t exponent);
    [[noreturn]] static void ThrowNormalizeFailed(double numerator, std::int64_t exponent);
    [[noreturn]] static void ThrowTooSmall();
    static void LogInfinity();

    static std::int64_t AddExponents(std::int64_t a, std::int64_t b) {
        std::int64_t sum;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    static std::int64_t SubtractExponents(std::int64_t a, std::int64_t b) {
        std::int64_t difference;
        if (!__builtin_sub_overflow(a, b, &difference)) return difference;
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
};

inline constexpr BigDouble BigDouble::Zero{0.0, std::numeric_limits<std::int64_t>::min()};

inline BigDouble BigDouble::Create(double numerator, std::int64_t exponent) {
    // The common case first: 1 <= numerator < 10 or -10 < numerator <= -1. Such a mantissa is
    // neither tiny nor infinite.
    const double magnitude = std::fabs(numerator);
    if (magnitude >= 1 && magnitude < 10) return {numerator, exponent};
    if (magnitude <= EPSILON) return Zero;
    if (std::isinf(numerator)) {
        LogInfinity();
        return Zero;
    }
    return Normalize(numerator, exponent);
}

inline BigDouble BigDouble::Normalize(double numerator, std::int64_t exponent) {
    if (std::fabs(numerator) <= EPSILON) ThrowTooSmall();
    constexpr double kUpper = 10 - EPSILON;
    int steps = 0;
    while (-1 < numerator && numerator < 1) {
        if (++steps > MaxNormalizeSteps) ThrowNormalizeFailed(numerator, exponent);
        numerator *= 10;
        exponent = SubtractExponents(exponent, 1);
    }
    while (numerator > kUpper || numerator < -kUpper) {
        if (++steps > MaxNormalizeSteps) ThrowNormalizeFailed(numerator, exponent);
        numerator *= 0.1;  // a multiplication, not a division: the results differ in the last bit
        exponent = AddExponents(exponent, 1);
    }
    return {numerator, exponent};
}

inline BigDouble BigDouble::Plus(const BigDouble& bigger, const BigDouble& smaller) {
    if (smaller == Zero) return bigger;
    const double scale = Pow10(SubtractExponents(smaller.exponent, bigger.exponent));
    return Create(smaller.numerator * scale + bigger.numerator, bigger.exponent);
}

namespace detail {
inline constexpr int kPow10Min = -400;
inline constexpr int kPow10Max = 400;

// 10^k for k in [kPow10Min, kPow10Max], from the standard power function, built on first use.
struct Pow10Table {
    double values[kPow10Max - kPow10Min + 1];
    Pow10Table() {
        for (int k = kPow10Min; k <= kPow10Max; ++k) values[k - kPow10Min] = std::pow(10.0, static_cast<double>(k));
    }
};

inline const Pow10Table& Powers10() {
    static const Pow10Table table;
    return table;
}
}  // namespace detail

inline double BigDouble::Pow10(std::int64_t k) {
    if (k < detail::kPow10Min) return 0.0;
    if (k > detail::kPow10Max) return std::numeric_limits<double>::infinity();
    return detail::Powers10().values[k - detail::kPow10Min];
}

std::ostream& operator<<(std::ostream& out, const BigDouble& value);

}  // namespace Skerrow::Numeric

template <>
struct std::hash<Skerrow::Numeric::BigDouble> {
    std::size_t operator()(const Skerrow::Numeric::BigDouble& value) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
    }
};

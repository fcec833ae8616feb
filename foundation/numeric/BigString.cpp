#include "foundation/numeric/BigString.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Culture.h"
#include "platform/core/NumberText.h"

namespace Skerrow::Numeric {

const std::array<std::string_view, 31> BigString::Names = {
    "",   "K",  "M",  "B",  "T",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk",
    "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu", "vv", "ww", "xx", "yy", "zz"};

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2};
// Below this a scaled value rounds to an integer that prints exactly through int64 digits.
constexpr double kFastLimit = 1e15;

// Rounding to decimals with halves to even: scale, round to the nearest integer, scale back.
// From 1e16 on there is nothing left to round.
double RoundHalfEven(double value, int decimals) {
    if (!(std::fabs(value) < 1e16)) return value;
    return std::nearbyint(value * kPowers[decimals]) / kPowers[decimals];
}

// The decimal text of `scaled` / 10^decimals for an integer-valued `scaled`.
std::string ScaledText(double scaled, int decimals, bool dropTrailingZeros, std::string_view separator) {
    auto magnitude = static_cast<std::uint64_t>(std::fabs(scaled));
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || count <= decimals);
    int firstKept = 0;  // index into the reversed digits of the last decimal written
    if (dropTrailingZeros)
        while (firstKept < decimals && digits[firstKept] == '0') ++firstKept;
    std::string text;
    const bool allZero = std::all_of(digits, digits + count, [](char c) { return c == '0'; });
    if (scaled < 0 && !allZero) text += '-';
    for (int i = count - 1; i >= decimals; --i) text += digits[i];
    if (firstKept < decimals) {
        text += separator;
        for (int i = decimals - 1; i >= firstKept; --i) text += digits[i];
    }
    return text;
}

// Below 1000: at most two decimals, trailing zeros dropped, always "." (the invariant form).
std::string SmallText(const BigDouble& d) {
    const int decimals = d.exponent <= 0 ? 2 : static_cast<int>(2 - d.exponent);
    const double value = d.numerator * BigDouble::Pow10(d.exponent);
    const double scaled = value * kPowers[decimals];
    if (std::fabs(scaled) < kFastLimit) return ScaledText(std::nearbyint(scaled), decimals, true, ".");
    return hm::core::FormatGeneral(RoundHalfEven(value, decimals), 15);
}

}  // namespace

std::string BigString::ToString(const BigDouble& d) {
    if (d == BigDouble::Zero) return "0";
    if (d.exponent <= 2) return SmallText(d);

    const auto r = static_cast<int>(d.exponent % 3);
    const int decimals = 2 - r;
    const double value = d.numerator * MultiplierExponents[static_cast<size_t>(r)];
    const double scaled = value * kPowers[decimals];
    const std::string& separator = hm::core::Culture::Current().numberDecimalSeparator;
    std::string text = std::fabs(scaled) < kFastLimit
                           ? ScaledText(std::nearbyint(scaled), decimals, false, separator)
                           : hm::core::WithDecimalSeparator(hm::core::FormatFixed(RoundHalfEven(value, decimals), decimals),
                                                            separator);
    const std::int64_t group = d.exponent - r;
    if (group < MaxExponent)
        text += Names[static_cast<size_t>(group / 3)];
    else
        text += GenerateCurrency(group);
    return text;
}

std::string BigString::GenerateCurrency(std::int64_t exp) {
    // Saturating, so no exponent can overflow the difference.
    std::int64_t offset;
    if (__builtin_sub_overflow(exp, static_cast<std::int64_t>(MaxExponent), &offset))
        offset = std::numeric_limits<std::int64_t>::min();
    std::int64_t n = offset / 3;
    std::string text;
    while (true) {
        text.insert(text.begin(), static_cast<char>('A' + n % 26));
        if (n <= 25 && text.size() >= 2) break;
        n = n / 26 - (text.size() >= 2 ? 1 : 0);
    }
    return text;
}

}  // namespace Skerrow::Numeric

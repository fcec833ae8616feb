/*
 * Holds a number as a 64-bit integer and a count of decimals, so trailing zeros survive. Parse and
 * ToString convert between text and that pair; ScaledTruncated and equality shift the integer by
 * powers of ten and check for overflow when scaling up.
 */
#include "platform/sdk/Decimal.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace hm::sdk {
namespace {

constexpr int kMaxScale = 18;
// Eighteen digits always fit int64_t, whose maximum has nineteen, so Parse needs no overflow
// check.
constexpr int kMaxDigits = 18;

// Exponents must stay within 0 to 18; 10^19 would overflow.
int64_t PowerOfTen(int exponent) {
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

}  // namespace

Decimal::Decimal(int64_t mantissa, int scale) : mantissa_(mantissa), scale_(scale) {
    if (scale < 0 || scale > kMaxScale) throw core::ArgumentOutOfRangeException("Decimal scale must be 0 to 18");
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    int64_t mantissa = 0;
    int digits = 0, scale = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            // A point needs a digit before it and may come once, so ".5" and "1.2.3" are refused.
            if (point || !any) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        // Leading zeros are not significant: "0.05" counts one digit, with mantissa 5 and scale 2.
        if (mantissa != 0 || c != '0') ++digits;
        if (digits > kMaxDigits) return std::nullopt;
        mantissa = mantissa * 10 + (c - '0');
        if (point && ++scale > kMaxScale) return std::nullopt;
    }
    // Refuses "", "-" and a trailing point as in "5.".
    if (!any || (point && scale == 0)) return std::nullopt;
    return Decimal(negative ? -mantissa : mantissa, scale);
}

std::string Decimal::ToString() const {
    const bool negative = mantissa_ < 0;
    std::string digits = std::to_string(negative ? -mantissa_ : mantissa_);
    const auto scale = static_cast<size_t>(scale_);
    // Pads so that a digit stands before the point: mantissa 5 with scale 2 becomes "005", then
    // "0.05".
    if (scale > 0 && digits.size() <= scale) digits = std::string(scale + 1 - digits.size(), '0') + digits;
    std::string text = negative ? "-" : "";
    // Appends only: GCC 12 warns falsely about inserting into a string at -O2.
    text.append(digits, 0, digits.size() - scale);
    if (scale > 0) text.append(".").append(digits, digits.size() - scale, scale);
    return text;
}

double Decimal::ToDouble() const {
    // Through the text, so 4.99 becomes the double nearest to 4.99 (a division could be one off);
    // the invariant parser, since the C library's depends on the locale.
    return core::ParseDouble(ToString()).value_or(0.0);
}

int64_t Decimal::ScaledTruncated(int decimals) const {
    if (decimals < 0 || decimals > kMaxScale) throw core::ArgumentOutOfRangeException("decimals must be 0 to 18");
    // Integer division cuts toward zero for negatives too: -1.999 with 2 decimals is -1999 / 10 =
    // -199.
    if (decimals <= scale_) return mantissa_ / PowerOfTen(scale_ - decimals);
    const int64_t factor = PowerOfTen(decimals - scale_);
    int64_t result = 0;
    if (__builtin_mul_overflow(mantissa_, factor, &result))
        throw core::OverflowException("Value was either too large or too small for an Int64.");
    return result;
}

bool Decimal::operator==(const Decimal& other) const {
    // The number that already has the larger scale is multiplied by 1 and fits, so an overflow on
    // the other side proves the two differ.
    const int scale = std::max(scale_, other.scale_);
    int64_t a = 0, b = 0;
    if (__builtin_mul_overflow(mantissa_, PowerOfTen(scale - scale_), &a)) return false;
    if (__builtin_mul_overflow(other.mantissa_, PowerOfTen(scale - other.scale_), &b)) return false;
    return a == b;
}

}  // namespace hm::sdk

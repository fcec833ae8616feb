#pragma once
// A store price as the store reports it: an exact decimal number that keeps its written scale,
// so 4.99 stays 4.99 and 1.990 prints as 1.990 (not a binary float that prints 4.9900000000000002).
// At most 18 significant digits and 18 decimals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm::sdk {

class Decimal {
public:
    constexpr Decimal() = default;
    // mantissa × 10^-scale; throws ArgumentOutOfRangeException for a scale outside 0..18.
    Decimal(int64_t mantissa, int scale);

    // Invariant text: an optional '-', digits, optionally '.' and digits; nothing else.
    static std::optional<Decimal> Parse(std::string_view text);

    int64_t Mantissa() const { return mantissa_; }
    int Scale() const { return scale_; }
    // Invariant text with the number's own scale ("4.99", "-0.50", "3").
    std::string ToString() const;
    double ToDouble() const;
    // The value times 10^decimals with the fraction cut off toward zero (0.99 and 2 give 99,
    // 1.999 and 2 give 199). Throws OverflowException when the result leaves 64 bits.
    int64_t ScaledTruncated(int decimals) const;

    // Numeric equality: 1.5 equals 1.50.
    bool operator==(const Decimal& other) const;

private:
    int64_t mantissa_ = 0;
    int scale_ = 0;
};

}  // namespace hm::sdk

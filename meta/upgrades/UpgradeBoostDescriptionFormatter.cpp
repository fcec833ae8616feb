/*
 * Turns boost values into the shop's text. Format chooses the notation and may throw, and
 * FormatValue catches that and puts the failure text in its place. The texts with two values are
 * joined from two separate FormatValue calls, so one value can fail while the other still prints.
 */
#include "meta/upgrades/UpgradeBoostDescriptionFormatter.h"

#include <cmath>
#include <exception>

#include "foundation/numeric/BigString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;
using F = UpgradeBoostDescriptionFormat;

// The value rounded to an integer, halves to even. The rounding saturates at the 32-bit range,
// which would print a wrong number, so a value beyond it fails instead.
std::string Rounded(const BigDouble& value) {
    constexpr double kLimit = 2147483648.0;  // 2^31
    const double number = value.ToDoubleUnsafe();
    // Infinities fail this test as well, since they are not below the limit. NaN is let through to
    // the rounding.
    if (!std::isnan(number) && !(std::fabs(number) < kLimit))
        throw hm::core::OverflowException("Boost value " + value.ToString() + " is beyond the integer range");
    return std::to_string(value.RoundToIntUnsafe());
}

std::string Format(F format, const BigDouble& value, bool useSign) {
    // The sign is decided on the value before rounding: 0.4 as Add_Int gives "+0", and -0.4 gives
    // "0" without a plus.
    const std::string sign = useSign && value >= BigDouble::Zero ? "+" : "";
    switch (format) {
        case F::Empty:
            return {};
        case F::Add_Int:
            return sign + Rounded(value);
        case F::Add_Float:
        case F::Add_BigDouble:
            return sign + BigString::ToString(value);
        case F::Add_Percent:
            return sign + BigString::ToString(value) + "%";
        case F::Int:
            return Rounded(value);
        case F::Int_Abs:
            // The absolute value is taken first, so the rounding sees a positive number: -3.6
            // becomes 3.6 and prints "4".
            return Rounded(BigDouble::Abs(value));
        case F::Float:
            return BigString::ToString(value);
        // Unlike Add_Percent this drops decimals and the plus: 2.5 gives "2%" here, as halves go
        // to even, and "+2.5%" there.
        case F::Percent:
            return Rounded(value) + "%";
    }
    // Reached only by a number that is no member of the enumeration, as each case above returns.
    return {};
}

}  // namespace

std::string UpgradeBoostDescriptionFormatter::FormatValue(UpgradeBoostDescriptionFormat format, const BigDouble& value,
                                                          bool useSign) {
    try {
        return Format(format, value, useSign);
    } catch (const std::exception& e) {
        hm::core::Log::Error(std::string("Failed to format boost value: ") + e.what());
        return kFailedText;
    }
}

std::string UpgradeBoostDescriptionFormatter::FormatUpgrade(UpgradeBoostDescriptionFormat format,
                                                            const BigDouble& value, const BigDouble& nextValue) {
    // With the Empty format both values are blank, but the separator and the colour tags are still
    // written around them.
    return FormatValue(format, value, true) + kNextValueOpen + FormatValue(format, nextValue, true) + kNextValueClose;
}

std::string UpgradeBoostDescriptionFormatter::FormatNextValue(UpgradeBoostDescriptionFormat format,
                                                              const BigDouble& value, const BigDouble& nextValue) {
    // Only the first value loses its plus: Add_Int with 5 and 7 reads "5 > +7", the second part
    // coloured.
    return FormatValue(format, value, false) + kNextValueOpen + FormatValue(format, nextValue, true) + kNextValueClose;
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades

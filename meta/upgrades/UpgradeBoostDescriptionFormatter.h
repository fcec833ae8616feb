#pragma once
// The shop's text of an upgrade's boost value, by the row's format:
//
//   FormatValue(Add_Int, 5, true)       "+5"            FormatValue(Percent, 12.4, true)  "12%"
//   FormatValue(Add_Percent, 2.5, true) "+2.5%"         FormatValue(Int, -3.4, true)      "-3"
//   FormatUpgrade(Add_Int, 5, 7)        "+5 > <color=#8CF2B7>+7</color>"
//
// The sign prefix "+" is written when `useSign` is set and the value is not negative; negative
// values carry their own "-". Add_Int, Int, Int_Abs and Percent round to an integer (halves to
// even); Add_Float, Add_BigDouble, Add_Percent and Float use the compact big-number text
// (BigString: "1.23K"). Empty, and any number outside the enumeration, give the empty text.
// A value the integer formats cannot hold (beyond the 32-bit range) is not shown as a clipped
// number: like any failure while formatting it is logged and gives "???".

#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

class UpgradeBoostDescriptionFormatter {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;

    static constexpr const char* kFailedText = "???";
    static constexpr const char* kNextValueOpen = " > <color=#8CF2B7>";
    static constexpr const char* kNextValueClose = "</color>";

    static std::string FormatValue(UpgradeBoostDescriptionFormat format, const BigDouble& value, bool useSign);
    // The current value and the next one, both signed.
    static std::string FormatUpgrade(UpgradeBoostDescriptionFormat format, const BigDouble& value,
                                     const BigDouble& nextValue);
    // As FormatUpgrade, the current value without its sign prefix.
    static std::string FormatNextValue(UpgradeBoostDescriptionFormat format, const BigDouble& value,
                                       const BigDouble& nextValue);
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades

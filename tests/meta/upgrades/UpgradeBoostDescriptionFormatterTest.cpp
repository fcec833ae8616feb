// The shop's texts of boost values, by format, and "???" for a value that cannot be shown.
#include <gtest/gtest.h>

#include <string>

#include "meta/upgrades/UpgradeBoostDescriptionFormatter.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
namespace {

using Skerrow::Numeric::BigDouble;
using F = UpgradeBoostDescriptionFormat;
using Formatter = UpgradeBoostDescriptionFormatter;

// A plus sign appears only with the Add formats: Float turns 1.25 into "1.25" although useSign is
// true. Zero counts as positive there, giving "+0%".
TEST(UpgradeBoostDescriptionFormatter, FormatsEachKindOfValue) {
    struct Case {
        F format;
        double value;
        bool useSign;
        const char* text;
    };
    // Int_Abs rounds and drops the sign, so -3.6 becomes "4". The value 42 matches no format and
    // must give empty text, not an error.
    const Case cases[] = {
        {F::Add_Int, 5, true, "+5"},
        {F::Add_Int, -2, true, "-2"},
        {F::Add_Int, 2.5, true, "+2"},  // halves to even
        {F::Add_Int, 5, false, "5"},
        {F::Add_Float, 0.5, true, "+0.5"},
        {F::Add_BigDouble, 1234, true, "+1.23K"},
        {F::Add_Percent, 2.5, true, "+2.5%"},
        {F::Add_Percent, 0, true, "+0%"},
        {F::Int, -3.4, true, "-3"},
        {F::Int_Abs, -3.6, true, "4"},
        {F::Float, 1.25, true, "1.25"},
        {F::Percent, 12.4, true, "12%"},
        {F::Empty, 7, true, ""},
        {static_cast<F>(42), 7, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formatter::FormatValue(c.format, BigDouble(c.value), c.useSign), c.text)
            << static_cast<int>(c.format) << " " << c.value;
}

// FormatUpgrade signs both halves, while FormatNextValue leaves the sign off the current value and
// keeps it on the coloured one.
TEST(UpgradeBoostDescriptionFormatter, TheUpgradeTextShowsTheNextValueInColour) {
    EXPECT_EQ(Formatter::FormatUpgrade(F::Add_Int, BigDouble(5), BigDouble(7)), "+5 > <color=#8CF2B7>+7</color>");
    EXPECT_EQ(Formatter::FormatNextValue(F::Add_Int, BigDouble(5), BigDouble(7)), "5 > <color=#8CF2B7>+7</color>");
    EXPECT_EQ(Formatter::FormatUpgrade(F::Add_Percent, BigDouble(10), BigDouble(20)),
              "+10% > <color=#8CF2B7>+20%</color>");
}

// The integer formats, Percent among them, can't hold 3e12 or -3e9, since a 32-bit integer ends at
// 2147483647 and -2147483648. Each such value logs one error.
TEST(UpgradeBoostDescriptionFormatter, AValueBeyondTheIntegerRangeIsLoggedAndShownAsUnknown) {
    hm::core::ScopedLogCapture log;
    EXPECT_EQ(Formatter::FormatValue(F::Int, BigDouble(3e12), true), "???");
    EXPECT_EQ(Formatter::FormatValue(F::Percent, BigDouble(-3e9), true), "???");
    // Counted before the last call below, which formats another value out of range.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
    EXPECT_TRUE(log->ContainsFragment("beyond the integer range"));
    EXPECT_EQ(Formatter::FormatValue(F::Add_BigDouble, BigDouble(3e12), true), "+3.00T") << "the compact text holds it";
    // Only the half that can't be shown is replaced; the current value and the colour tags stay.
    EXPECT_EQ(Formatter::FormatUpgrade(F::Add_Int, BigDouble(1), BigDouble(1e40)),
              "+1 > <color=#8CF2B7>???"
              "</color>");
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Upgrades

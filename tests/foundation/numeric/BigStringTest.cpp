/*
 * Pins the short text in which numbers are shown to people. Below 1000 a value is printed without
 * a suffix and without trailing zeros. From 1000 on it gets about three significant digits and a
 * suffix that changes every three powers of ten, first from a fixed table and then from generated
 * capital letters. The decimal separator follows the current culture only in the suffixed range.
 */
#include "foundation/numeric/BigString.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"

namespace Skerrow::Numeric {
namespace {

struct DisplayCase {
    BigDouble value;
    const char* text;
};

TEST(BigString, DisplayForms) {
    const DisplayCase cases[] = {
        {BigDouble(0), "0"},
        {BigDouble(5), "5"},
        {BigDouble(1.5), "1.5"},
        {BigDouble(2), "2"},
        {BigDouble(12.345), "12.3"},
        {BigDouble(999.4), "999"},
        {BigDouble(999.6), "1000"},
        {BigDouble(0.004), "0"},
        {BigDouble(0.001), "0"},
        {BigDouble(0.05), "0.05"},
        {BigDouble(-0.001), "0"},
        {BigDouble(-12.5), "-12.5"},
        {BigDouble(1000), "1.00K"},
        {BigDouble(1234), "1.23K"},
        {BigDouble(12340), "12.3K"},
        {BigDouble(123456), "123K"},
        {BigDouble(999999), "1000K"},
        {BigDouble(1500000), "1.50M"},
        {BigDouble(2.5, 9), "2.50B"},
        {BigDouble(7.891, 14), "789T"},
        {BigDouble(1, 15), "1.00aa"},
        {BigDouble(1, 90), "1.00zz"},
        {BigDouble(1, 93), "1.00AA"},
        {BigDouble(4.56, 94), "45.6AA"},
        {BigDouble(1, 171), "1.00BA"},
        {BigDouble(-1500), "-1.50K"},
        {BigDouble(1.125, 3), "1.12K"},  // halves to the even neighbour
        {BigDouble(1.135, 3), "1.14K"},
    };
    // The suffix is chosen before rounding, and rounding does not carry into the next one: 999.6
    // shows as 1000 and 999999 as 1000K. The exponent's remainder by three shifts the point, so
    // 4.56 at exponent 94 is one place past 93 and shows as 45.6AA.
    for (const auto& c : cases) EXPECT_EQ(BigString::ToString(c.value), c.text) << c.value;
}

TEST(BigString, ValuesOutsideNormalFormStillPrint) {
    // The suffix comes from the stored exponent 3 alone, so an oversized mantissa is printed as it
    // is and not moved up to M.
    EXPECT_EQ(BigString::ToString(BigDouble(1234, 3)), "1234.00K");
    EXPECT_EQ(BigString::ToString(BigDouble(5, -400)), "0");
    EXPECT_EQ(BigString::ToString(BigDouble(1e300, 0)), "1E+300");
    EXPECT_EQ(BigString::ToString(BigDouble(1e300, 3)).substr(0, 3), "100");
    EXPECT_EQ(BigString::ToString(BigDouble::Zero / BigDouble::Zero), "NaN");
}

TEST(BigString, DecimalCommaCultureAppliesFromOneThousand) {
    hm::core::ScopedCulture comma(hm::core::Culture{.name = "de-DE", .numberDecimalSeparator = ","});
    const DisplayCase cases[] = {
        {BigDouble(1234), "1,23K"},
        {BigDouble(12340), "12,3K"},
        {BigDouble(123456), "123K"},
        {BigDouble(1, 93), "1,00AA"},
        {BigDouble(12.5), "12.5"},  // below 1000 the invariant form
        {BigDouble(0.25), "0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigString::ToString(c.value), c.text) << c.value;
}

TEST(BigString, GenerateCurrency) {
    const struct {
        std::int64_t exp;
        const char* text;
    } cases[] = {
        {93, "AA"},  {96, "AB"},  {168, "AZ"}, {171, "BA"},
        {93 + 3 * 675, "ZZ"}, {93 + 3 * 676, "AAA"}, {93 + 3 * 677, "AAB"}, {93 + 3 * 701, "AAZ"},
        {93 + 3 * 702, "ABA"},
    };
    // The position is (exponent - 93) / 3, counted through the two-letter names first: 168 gives
    // 25, AZ, and 171 gives 26, BA. There are 26 * 26 = 676 of those, so position 675 is ZZ and
    // 676 starts the three-letter names with AAA.
    for (const auto& c : cases) EXPECT_EQ(BigString::GenerateCurrency(c.exp), c.text) << c.exp;
    // The position is about 3.07E18, while the names of 2 to 13 letters cover only about 2.58E18,
    // so 14 letters are needed.
    EXPECT_EQ(BigString::GenerateCurrency(std::numeric_limits<std::int64_t>::max()).size(), 14u);
    // Subtracting 93 from the smallest 64-bit value would overflow, so this input must be handled
    // without that step.
    EXPECT_EQ(BigString::GenerateCurrency(std::numeric_limits<std::int64_t>::min()).size(), 2u) << "no overflow";
}

TEST(BigString, Tables) {
    EXPECT_EQ(BigString::Names.front(), "");
    EXPECT_EQ(BigString::Names[1], "K");
    EXPECT_EQ(BigString::Names[4], "T");
    EXPECT_EQ(BigString::Names[5], "aa");
    EXPECT_EQ(BigString::Names.back(), "zz");
    // The last table entry, zz, covers exponents 90 to 92, which makes 93 the first exponent that
    // needs a generated name.
    EXPECT_EQ(BigString::MaxExponent, 93);
    EXPECT_EQ(BigString::Formats[2], "F2");
}

}  // namespace
}  // namespace Skerrow::Numeric

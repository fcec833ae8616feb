/*
 * Checks both directions between numbers and plain text: shortest, significant-digit and
 * fixed-decimal formatting, and strict parsing that returns nothing for malformed input. Shortest
 * text must read back as the identical value, which ties the two halves together. Formatting and
 * parsing use a point as the decimal separator; a display culture's separator is put in afterwards
 * as a separate step.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace hm::core {
namespace {

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, ShortestDoubleForms) {
    // Plain notation covers 0.0001 up to just below 1e15. Outside that range the text switches to
    // an exponent with a sign and at least two digits, as in "1E-05".
    const DoubleCase cases[] = {
        {0.0, "0"},          {1.0, "1"},          {-2.5, "-2.5"},        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},     {1.5e20, "1.5E+20"}, {0.0001, "0.0001"},    {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},                  {1e100, "1E+100"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatShortest(c.value), c.text) << c.text;
}

TEST(NumberText, ShortestFloatFormsUseFloatDigits) {
    EXPECT_EQ(FormatShortest(0.1f), "0.1");
    EXPECT_EQ(FormatShortest(1234567.0f), "1234567");
    // Floats switch to an exponent at 1e7, far earlier than doubles: seven digits stay plain and
    // eight do not.
    EXPECT_EQ(FormatShortest(12345678.0f), "1.2345678E+07");
    EXPECT_EQ(FormatShortest(3.4028235e38f), "3.4028235E+38");
}

TEST(NumberText, GeneralFormRoundsToSignificantDigits) {
    // The digit count also sets where the exponent form begins. Rounding comes first: 9999999.5 at
    // 7 digits becomes 10000000, which no longer fits and prints as "1E+07". Ties go to the even
    // digit, so 2.5 gives 2 and 3.5 gives 4, and negative zero loses its sign.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, 15, "0.333333333333333"},   {1500.0, 15, "1500"},      {1.5e20, 15, "1.5E+20"},
        {123456789012345.0, 15, "123456789012345"}, {1e15, 15, "1E+15"},   {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},                 {12345678.0, 7, "1.234568E+07"}, {1234567.0, 7, "1234567"},
        {9999999.5, 7, "1E+07"},                {0.5, 7, "0.5"},           {-0.0, 7, "0"},
        {2.5, 1, "2"},                          {3.5, 1, "4"},             {-1.25e-7, 3, "-1.25E-07"},
        {std::nan(""), 7, "NaN"},               {-std::numeric_limits<double>::infinity(), 15, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value;
}

TEST(NumberText, FixedRoundsTiesAwayFromZero) {
    // 0.125 is exact in binary and so a true tie, giving 0.13 where rounding to even would give
    // 0.12. A carry may lengthen the whole part (999.996 becomes 1000.00), and a negative value
    // that rounds to zero drops its minus.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"}, {2.5, 0, "3"},      {1.005, 2, "1.00"},  // 1.005 is below 1.005
        {999.996, 2, "1000.00"}, {0.0, 2, "0.00"}, {-0.001, 2, "0.00"}, {12.0, 0, "12"},
        {1.5, 3, "1.500"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberText, ParsingIsStrictAndLocaleFree) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale must change nothing
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("+7"), 7);
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt) << "out of range fails, never wraps";
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<long long>::max());
    // Surrounding spaces, fractions, prefixes and exponents are all refused; the whole text must
    // be an integer.
    for (const char* bad : {"", " 1", "1 ", "1.0", "0x10", "1e3", "--1", "abc"})
        EXPECT_EQ(ParseInt(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(ParseDouble("1E+15"), 1e15);
    EXPECT_EQ(ParseDouble("-2.5e-3"), -2.5e-3);
    // Unlike integers, doubles out of range still succeed and give infinity.
    EXPECT_EQ(ParseDouble("1e999"), std::numeric_limits<double>::infinity());
    // Out of range by the whole number's size, whatever the exponent's sign says.
    const double inf = std::numeric_limits<double>::infinity();
    const std::string zeros(400, '0');
    // With 400 zeros, "1...e-5" is 1e395 and still too large, while "0.000...1e+20" is 1e-381 and
    // too small. Looking only at the exponent's sign would get both the wrong way round.
    const struct {
        std::string text;
        double value;
    } ranges[] = {{"-1e-999", -0.0}, {"1" + zeros + "e-5", inf}, {"-1" + zeros + ".5e-80", -inf},
                  {"0." + zeros + "1e+20", 0.0}};
    for (const auto& c : ranges) {
        const auto value = ParseDouble(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        // The plain comparison above treats -0.0 and 0.0 as equal, so the sign is checked
        // separately.
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
    // This is 1e55: too large for a float though well within a double, so the float limits must
    // apply.
    EXPECT_EQ(ParseFloat("1" + zeros.substr(0, 60) + "e-5"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseFloat("1e-60"), 0.0f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    for (const char* bad : {"", "1,5", ".", "1e", "e5", "1.5.2", "inf", " 2"})
        EXPECT_EQ(ParseDouble(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    std::setlocale(LC_ALL, "C");
}

TEST(NumberText, RoundTripsThroughShortestText) {
    for (double v : {0.1, 1.0 / 7.0, 6.02214076e23, -1e-300, 123.456}) EXPECT_EQ(ParseDouble(FormatShortest(v)), v);
    // 16777217 has no exact float and is stored as 16777216; the text must lead back to that
    // stored value.
    for (float v : {0.1f, 1.0f / 7.0f, 16777217.0f, -1e-30f}) EXPECT_EQ(ParseFloat(FormatShortest(v)), v);
}

TEST(NumberText, DecimalSeparatorForDisplayCultures) {
    EXPECT_EQ(WithDecimalSeparator("1.50", ","), "1,50");
    // Text without a point is returned unchanged.
    EXPECT_EQ(WithDecimalSeparator("150", ","), "150");
}

}  // namespace
}  // namespace hm::core

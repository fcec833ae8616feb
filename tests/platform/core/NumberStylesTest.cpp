/*
 * Checks number parsing in which style flags decide what notation is allowed. Each parse returns a
 * status with a value, and the throwing readers turn the two failure statuses into different
 * exceptions. Tables run the same parser over accepted, malformed and out-of-range text, first
 * with every notation allowed and then with narrower styles. The results must not depend on the C
 * locale.
 */
#include "platform/core/NumberStyles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"

namespace hm::core {
namespace {

// `kFormat` stands for text that is not a number in the given style, `kOverflow` for a well-formed
// number the target type cannot hold.
constexpr auto kOk = NumberParseStatus::Ok;
constexpr auto kFormat = NumberParseStatus::Format;
constexpr auto kOverflow = NumberParseStatus::Overflow;

TEST(NumberStyles, DoublesUnderEveryStyle) {
    // Doubles treat their two extremes differently: 1e400 is an overflow, but 1e-400 is accepted
    // and becomes 0. Parentheses or a trailing minus negate the value, and the word for infinity
    // is case-sensitive.
    const struct {
        const char* text;
        NumberParseStatus status;
        double value;
    } cases[] = {
        {"1.5", kOk, 1.5},
        {"  -2.5e3 ", kOk, -2500},
        {"1,234,567.25", kOk, 1234567.25},
        {"1,,2", kOk, 12},          // group separators are not checked for position
        {"(5)", kOk, -5},
        {"5-", kOk, -5},
        {"+5+", kFormat, 0},        // one sign only
        {"\xC2\xA4 5", kOk, 5},     // currency symbol, then white space
        {"-\xC2\xA4 5", kOk, -5},
        {"- 5", kFormat, 0},        // no white space after a bare sign
        {".5", kOk, 0.5},
        {"5.", kOk, 5},
        {",5", kFormat, 0},         // a separator needs a digit before it
        {"1.5.5", kFormat, 0},
        {"1e", kFormat, 0},
        {"1E+", kFormat, 0},
        {"", kFormat, 0},
        {"   ", kFormat, 0},
        {"(5", kFormat, 0},
        {"5)", kFormat, 0},
        {"1e400", kOverflow, 0},
        {"1e-400", kOk, 0},
        {"4.9e-324", kOk, 4.9e-324},
        {"0.1", kOk, 0.1},
        {"123456789012345678901234567890", kOk, 1.2345678901234568e29},
        {" Infinity ", kOk, std::numeric_limits<double>::infinity()},
        {"-Infinity", kOk, -std::numeric_limits<double>::infinity()},
        {"infinity", kFormat, 0},
    };
    for (const auto& c : cases) {
        const auto result = ParseDouble(c.text, NumberStyles::Any);
        EXPECT_EQ(result.status, c.status) << '"' << c.text << '"';
        // The value is compared only on success, so the zeros in the failing rows are
        // placeholders.
        if (c.status == kOk) {
            EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
        }
    }
    // NaN is unequal even to itself, so it cannot go through the table's comparison.
    EXPECT_TRUE(std::isnan(ParseDouble("NaN", NumberStyles::Any).value));
    // -0.0 equals 0.0, so only the sign bit can show the difference. It is kept for "-0.0" but not
    // for "-0".
    EXPECT_TRUE(std::signbit(ParseDouble("-0.0", NumberStyles::Any).value));
    EXPECT_FALSE(std::signbit(ParseDouble("-0", NumberStyles::Any).value));
}

TEST(NumberStyles, StylesRestrictWhatIsAccepted) {
    // `Float` alone refuses group separators; adding the flag on the next line is enough to accept
    // the same text.
    EXPECT_EQ(ParseDouble("1,000", NumberStyles::Float).status, kFormat);
    EXPECT_EQ(ParseDouble("1,000", NumberStyles::Float | NumberStyles::AllowThousands).value, 1000);
    EXPECT_EQ(ParseDouble("(1)", NumberStyles::Float).status, kFormat);
    EXPECT_EQ(ParseDouble(" 1", NumberStyles::None).status, kFormat);
    // `Number` has no exponent, so "1e5" is malformed under it rather than out of range.
    EXPECT_EQ(ParseDouble("1e5", NumberStyles::Number).status, kFormat);
    EXPECT_EQ(ParseInt32(" +7 ", NumberStyles::Integer).value, 7);
    // Without permission for a decimal point even a zero fraction is malformed. Under `Any`, "5.0"
    // reads as 5 and "5.5" is an overflow.
    EXPECT_EQ(ParseInt32("1.0", NumberStyles::Integer).status, kFormat);
}

TEST(NumberStyles, IntegersAcceptOnlyWholeValuesInRange) {
    // What counts is the final value, not the notation: 1.5E1 is 15 and passes. The limits of the
    // 64-bit type are accepted, and one step beyond either is an overflow.
    const struct {
        const char* text;
        NumberParseStatus status;
        std::int64_t value;
    } cases[] = {
        {"42", kOk, 42},
        {"-9223372036854775808", kOk, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", kOk, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", kOverflow, 0},
        {"-9223372036854775809", kOverflow, 0},
        {"99999999999999999999", kOverflow, 0},
        {"5.0", kOk, 5},
        {"5.5", kOverflow, 0},  // a fraction is out of an integer's range
        {"1E3", kOk, 1000},
        {"1.5E1", kOk, 15},
        {"1,000", kOk, 1000},
        {"(12)", kOk, -12},
        {"0.0", kOk, 0},
        {"abc", kFormat, 0},
    };
    for (const auto& c : cases) {
        const auto result = ParseInt64(c.text, NumberStyles::Any);
        EXPECT_EQ(result.status, c.status) << '"' << c.text << '"';
        if (c.status == kOk) {
            EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(ParseInt32("2147483647", NumberStyles::Any).value, 2147483647);
    EXPECT_EQ(ParseInt32("2147483648", NumberStyles::Any).status, kOverflow);
    EXPECT_EQ(ParseInt32("-2147483648", NumberStyles::Any).value, std::numeric_limits<std::int32_t>::min());
}

TEST(NumberStyles, FloatsNarrowAndOverflowPastTheirRange) {
    EXPECT_EQ(ParseFloat("0.1", NumberStyles::Float).value, 0.1f);
    EXPECT_EQ(ParseFloat("3.4028235e38", NumberStyles::Float).value, std::numeric_limits<float>::max());
    // 3.5e38 lies above the largest float, about 3.4028235e38, and is reported as an overflow
    // rather than turned into infinity. Infinity is returned only when the text spells it.
    EXPECT_EQ(ParseFloat("3.5e38", NumberStyles::Float).status, kOverflow);
    EXPECT_EQ(ParseFloat("Infinity", NumberStyles::Float).value, std::numeric_limits<float>::infinity());
}

TEST(NumberStyles, ThrowingReadersUseThePlatformMessages) {
    try {
        (void)ParseInt32OrThrow("x", NumberStyles::Integer);
        // Reaching this line means nothing was thrown.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
    }
    try {
        (void)ParseInt32OrThrow("3000000000", NumberStyles::Integer);
        // 3000000000 is well formed but above 2147483647, so it must raise the overflow exception
        // and not the format one.
        FAIL();
    } catch (const OverflowException& e) {
        EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
    }
    EXPECT_THROW((void)ParseFloatOrThrow("1e39", NumberStyles::Float), OverflowException);
    EXPECT_THROW((void)ParseDoubleOrThrow("1e999", NumberStyles::Float), OverflowException);
    EXPECT_THROW((void)ParseInt64OrThrow("", NumberStyles::Any), FormatException);
}

TEST(NumberStyles, IndependentOfTheCLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(ParseDouble("1.5", NumberStyles::Any).value, 1.5);
    // Under a locale that uses a decimal comma, the comma is still read as a group separator,
    // giving 15 and not 1.5.
    EXPECT_EQ(ParseDouble("1,5", NumberStyles::Any).value, 15);
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace hm::core

/*
 * Pins the text form used for storing a BigDouble, as written by ToString and read back by Parse.
 * Moderate values appear as plain digits and others as mantissa, E and signed exponent, with at
 * most 15 significant digits. Parse takes more forms than ToString writes and tells malformed text
 * from numbers out of range by exception type. The current culture must not affect the output,
 * since stored text may be read under another one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/numeric/BigDouble.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Skerrow::Numeric {
namespace {

TEST(BigDoubleText, StorageFormIsPlainInsideTheStartingExponent) {
    const struct {
        BigDouble value;
        const char* text;
    } cases[] = {
        {BigDouble::Zero, "0"},
        {BigDouble(1500), "1500"},
        {BigDouble(-2.5), "-2.5"},
        {BigDouble(0.001), "0.001"},
        {BigDouble(1.0 / 3.0), "0.333333333333333"},  // 15 significant digits
        {BigDouble(1.5, 14), "150000000000000"},
        {BigDouble(1.5, 20), "1.5E+20"},             // plain range of a double ends at 10^15
        {BigDouble(1.5, 30), "1.5E+30"},
        {BigDouble(1.5, 31), "1.5E+31"},
        {BigDouble(1.5, 40), "1.5E+40"},
        {BigDouble(1.5, -31), "1.5E-31"},
        {BigDouble(-2.25, -33), "-2.25E-33"},
        {BigDouble(1.5, -30), "1.5E-30"},
        {BigDouble(1.23456789012345678, 100), "1.23456789012346E+100"},
    };
    // 1.5 at exponent 14 has exactly 15 digits and is still written out in full, while at exponent
    // 20 the E form takes over.
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.value;
    // The argument sets the exponent from which the E form is used: with 3, the value 1500 becomes
    // 1.5E+3 although it prints plainly by default, and 150 at exponent 2 stays plain.
    EXPECT_EQ(BigDouble(1.5, 3).ToString(3), "1.5E+3");
    EXPECT_EQ(BigDouble(1.5, 2).ToString(3), "150");
}

TEST(BigDoubleText, StorageFormRoundTrips) {
    for (const BigDouble value : {BigDouble::Zero, BigDouble(1500), BigDouble(1.5, 20), BigDouble(1.5, 31),
                                  BigDouble(1.5, -31), BigDouble(-7.25, 12345), BigDouble(1.0 / 7.0),
                                  BigDouble(9.87654321, -300)}) {
        const BigDouble read = BigDouble::Parse(value.ToString());
        // Tolerant equality is needed here: 15 digits do not carry every bit of a double, as with
        // 1/7.
        EXPECT_TRUE(read == value) << value << " read back as " << read;
    }
}

TEST(BigDoubleText, ParseAcceptsPlainNumbersCommasAndWhiteSpace) {
    const struct {
        const char* text;
        double numerator;
        std::int64_t exponent;
    } cases[] = {
        {"1,5", 1.5, 0},
        {" 42 ", 4.2, 1},
        {"1500", 1.5, 3},
        {"2.5E+100", 2.5, 100},
        {"2.5E100", 2.5, 100},
        {"-3E-7", -3, -7},
        {"1.5e+40", 1.5, 40},  // lower-case e: one double, then brought to form
        {"15E+3", 1.5, 4},
        {"(5)", -5, 0},        // every number style: parentheses are a sign
        {"5-", -5, 0},
    };
    // A comma is read as a decimal separator, so "1,5" is 1.5. In "15E+3" the mantissa is out of
    // form and is brought to 1.5 with exponent 4.
    for (const auto& c : cases) {
        const BigDouble value = BigDouble::Parse(c.text);
        EXPECT_NEAR(value.numerator, c.numerator, 1e-12) << c.text;
        EXPECT_EQ(value.exponent, c.exponent) << c.text;
    }
    EXPECT_TRUE(BigDouble::Parse("0") == BigDouble::Zero);
    EXPECT_EQ(BigDouble::Parse("0").exponent, BigDouble::Zero.exponent);
}

TEST(BigDoubleText, ParseFailures) {
    // As the comma stands for a decimal point, "1,234.5" has two of them and is rejected and not
    // read as a grouped number.
    for (const char* text : {"E5", "1,234.5", "", "abc", "1E", "1.5E+x", "1 5", "--1"})
        EXPECT_THROW((void)BigDouble::Parse(text), hm::core::FormatException) << '"' << text << '"';
    // With a lower-case e the whole text is read as one double, so 1e400 does not fit. With a
    // capital E the exponent is read on its own and only has to fit 64 bits.
    EXPECT_THROW((void)BigDouble::Parse("1e400"), hm::core::OverflowException) << "a mantissa beyond a double";
    EXPECT_THROW((void)BigDouble::Parse("1E99999999999999999999"), hm::core::OverflowException)
        << "an exponent beyond 64 bits";
    try {
        (void)BigDouble::Parse("E5");
    } catch (const hm::core::FormatException& error) {
        EXPECT_STREQ(error.what(), "Input string was not in a correct format.");
    }
}

TEST(BigDoubleText, ParseOfInfinityLogsAndGivesZero) {
    hm::core::ScopedLogCapture log;
    // An infinity is well-formed text, so it raises no exception; it takes the same path as an
    // infinite double, with a logged error and Zero as the result.
    EXPECT_TRUE(BigDouble::Parse("Infinity") == BigDouble::Zero);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Trying to create BigDouble from Infinity"));
}

TEST(BigDoubleText, StorageFormIgnoresTheCurrentCulture) {
    // Under this culture a plain number format would write "2,5", so the expected points show that
    // a fixed culture is used.
    hm::core::ScopedCulture comma(hm::core::Culture{.name = "de-DE", .numberDecimalSeparator = ","});
    EXPECT_EQ(BigDouble(1.5, 40).ToString(), "1.5E+40");
    EXPECT_EQ(BigDouble(2.5).ToString(), "2.5");
    EXPECT_EQ(BigDouble::Culture().numberDecimalSeparator, ".");
}

}  // namespace
}  // namespace Skerrow::Numeric

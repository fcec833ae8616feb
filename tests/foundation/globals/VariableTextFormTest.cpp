/*
 * Pins the exact text that each kind of variable is written as and which texts are read back,
 * since saved games depend on both. Two small helpers pass values to the text form of their type,
 * and the tests compare literal texts, round trips and failures. Malformed text raises a format
 * error, and a well-formed number outside its type's range raises an overflow error. Dates also
 * depend on the local time zone, so their tests run on a clock set by hand.
 */
#include "foundation/globals/VariableTextForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::Globals {
namespace {

using hm::core::Color;
using hm::core::DateTime;
using hm::core::DateTimeKind;
using hm::core::FormatException;
using hm::core::OverflowException;
using Skerrow::Numeric::BigDouble;

template <typename T>
std::string Write(const T& value) {
    return VariableTextForm<T>::Serialize(value);
}
// T cannot be deduced from the text, so callers name it, unlike with Write.
template <typename T>
T Read(std::string_view text) {
    return VariableTextForm<T>::Deserialize(text);
}

TEST(VariableTextForm, Bool) {
    EXPECT_EQ(Write(true), "True");
    EXPECT_EQ(Write(false), "False");
    EXPECT_TRUE(Read<bool>("true"));
    EXPECT_TRUE(Read<bool>("True"));
    // Case and surrounding white space are ignored, but what remains must be exactly one of the
    // two words.
    EXPECT_FALSE(Read<bool>("  FALSE\t"));
    for (const char* bad : {"", "yes", "1", "Tru", "True False"})
        EXPECT_THROW(Read<bool>(bad), FormatException) << '"' << bad << '"';
}

TEST(VariableTextForm, Int) {
    EXPECT_EQ(Write(0), "0");
    EXPECT_EQ(Write(42), "42");
    EXPECT_EQ(Write(-7), "-7");
    // The lowest value is worth its own check because its magnitude, 2147483648, does not fit in a
    // positive 32-bit integer, so a reader that parses the digits and then negates would fail.
    EXPECT_EQ(Read<std::int32_t>(Write(std::numeric_limits<std::int32_t>::min())), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Read<std::int32_t>("+5"), 5);
    EXPECT_EQ(Read<std::int32_t>("  5 "), 5);
    EXPECT_EQ(Read<std::int32_t>("-0"), 0);
    // A sign and outer spaces are allowed, but fractions, trailing letters, group commas,
    // exponents, hex and a space after the sign are not.
    for (const char* bad : {"", "1.5", "12abc", "1,000", "1e3", "- 5", "0x10"})
        EXPECT_THROW(Read<std::int32_t>(bad), FormatException) << '"' << bad << '"';
    // One step beyond each end of the range; the texts are well formed, hence a different
    // exception from the list above.
    EXPECT_THROW(Read<std::int32_t>("2147483648"), OverflowException);
    EXPECT_THROW(Read<std::int32_t>("-2147483649"), OverflowException);
}

TEST(VariableTextForm, FloatWritesSevenSignificantDigits) {
    // Values are rounded to seven digits: 12345678 has eight and becomes 1.234568E+07, while
    // 1234567 fits and stays plain. Small values switch to an exponent between 0.0001 and 0.00001.
    // The largest float loses digits too, but its text is rounded down and so stays in range.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {0.00001f, "1E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.3333333"},
        {3.4028235e38f, "3.402823E+38"},
        {0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Write(c.value), c.text) << c.text;
}

TEST(VariableTextForm, FloatReads) {
    // Floats accept group commas, which the integer form refuses.
    EXPECT_EQ(Read<float>("1,000.5"), 1000.5f);
    EXPECT_EQ(Read<float>(" -2.5E+3 "), -2500.0f);
    EXPECT_EQ(Read<float>(".5"), 0.5f);
    EXPECT_EQ(Read<float>("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Read<float>("-Infinity"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Read<float>("NaN")));
    EXPECT_EQ(Read<float>(Write(1.0f / 3.0f)), 0.3333333f) << "rounded to 7 digits on the way";
    // The first non-empty entry fails on its second decimal point, not on the comma, and the last
    // one because the special names are case-sensitive.
    for (const char* bad : {"", "1,5.5.5", "abc", "1.5f", "(1)", "infinity"})
        EXPECT_THROW(Read<float>(bad), FormatException) << '"' << bad << '"';
    // The largest float is about 3.4E+38, so 1e39 and -3.5E+38 are both out of range.
    EXPECT_THROW(Read<float>("1e39"), OverflowException);
    EXPECT_THROW(Read<float>("-3.5E+38"), OverflowException);
    EXPECT_EQ(Read<float>("1e-50"), 0.0f) << "underflow reads as zero";
}

TEST(VariableTextForm, FloatTextsIgnoreTheCulture) {
    // Under this culture a decimal comma would be usual. The stored text must keep the point, or a
    // save written under one culture could not be read under another.
    hm::core::ScopedCulture comma(hm::core::Culture{.name = "de-DE", .numberDecimalSeparator = ","});
    EXPECT_EQ(Write(0.5f), "0.5");
    EXPECT_EQ(Read<float>("0.5"), 0.5f);
}

TEST(VariableTextForm, StringAndBigDouble) {
    EXPECT_EQ(Write(std::string()), "");
    EXPECT_EQ(Read<std::string>(""), "");
    // Strings are neither trimmed nor escaped, so spaces and line breaks come back as they were.
    EXPECT_EQ(Read<std::string>(" keeps\nall "), " keeps\nall ");
    EXPECT_EQ(Write(BigDouble::Zero), "0");
    EXPECT_EQ(Write(BigDouble(1500)), "1500");
    // The two constructor arguments are numerator and exponent, and they show up directly in the
    // text; 1500 is small enough to be written in plain digits.
    EXPECT_EQ(Write(BigDouble(1.5, 20)), "1.5E+20");
    EXPECT_EQ(Write(BigDouble(1.5, 31)), "1.5E+31");
    EXPECT_TRUE(Read<BigDouble>("1.5E+31") == BigDouble(1.5, 31));
    EXPECT_THROW(Read<BigDouble>(""), FormatException);
}

class DateTimeTextForm : public ::testing::Test {
protected:
    // Declared before clocks_, which is built from it and is destroyed first.
    hm::core::ManualClock clock_;
    hm::core::ScopedClocks clocks_{clock_};
};

TEST_F(DateTimeTextForm, WritesTheRoundTripPatternWithItsZone) {
    const DateTime utc = DateTime::FromParts(2024, 3, 1, 8, 15, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(Write(utc), "2024-03-01T08:15:00.0000000Z");
    // The last number counts ticks of 100 ns, so 1234567 fills the seven fraction digits. Without
    // a kind the date is unspecified and gets no zone suffix.
    EXPECT_EQ(Write(DateTime::FromParts(1, 1, 1, 0, 0, 0, 1234567)), "0001-01-01T00:00:00.1234567");
    clock_.SetLocalOffset(std::chrono::hours(2));
    EXPECT_EQ(Write(DateTime::FromParts(2024, 3, 1, 10, 15, 0, 0, DateTimeKind::Local)),
              "2024-03-01T10:15:00.0000000+02:00");
    // The sign applies to the whole offset: minus 570 minutes is written as -09:30.
    clock_.SetLocalOffset(-std::chrono::minutes(9 * 60 + 30));
    EXPECT_EQ(Write(DateTime::FromParts(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Local)),
              "2024-03-01T00:00:00.0000000-09:30");
}

TEST_F(DateTimeTextForm, ZonedTextsReadAsTheSameInstantInLocalTime) {
    clock_.SetLocalOffset(std::chrono::hours(2));  // a zone ahead of UTC
    const DateTime fromUtc = Read<DateTime>("2024-03-01T08:15:00.0000000Z");
    EXPECT_EQ(fromUtc.Kind(), DateTimeKind::Local);
    // 08:15 UTC plus two hours is 10:15. The expected date has no kind, so this also shows that
    // equality compares the time and not the kind, which is why the kind is checked separately.
    EXPECT_EQ(fromUtc, DateTime::FromParts(2024, 3, 1, 10, 15, 0));
    EXPECT_EQ(fromUtc.ToUniversalTime(), DateTime::FromParts(2024, 3, 1, 8, 15, 0, 0, DateTimeKind::Utc));

    // 23:00 at -05:00 is 04:00 UTC on 2 March, and two hours ahead of that is 06:00. The half
    // second is 5,000,000 ticks.
    const DateTime fromOffset = Read<DateTime>("2024-03-01T23:00:00.5000000-05:00");  // 04:00 UTC next day
    EXPECT_EQ(fromOffset.Kind(), DateTimeKind::Local);
    EXPECT_EQ(fromOffset, DateTime::FromParts(2024, 3, 2, 6, 0, 0, 5'000'000));

    // Text without a zone is not shifted, although the local offset is two hours here.
    const DateTime unspecified = Read<DateTime>("2024-02-29T23:59:59.9999999");
    EXPECT_EQ(unspecified.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(unspecified, DateTime::FromParts(2024, 2, 29, 23, 59, 59, 9'999'999));

    const DateTime local = DateTime::FromParts(2030, 12, 31, 22, 0, 0, 42, DateTimeKind::Local);
    EXPECT_EQ(Read<DateTime>(Write(local)), local) << "a local value round-trips";
}

TEST_F(DateTimeTextForm, AnythingElseFails) {
    // The pattern is strict: a T between date and time, exactly seven fraction digits, a capital Z
    // or an offset with a colon, and no outer spaces. The date must also exist, so 29 February
    // fails for 2023 though it is read for 2024 above.
    for (const char* bad : {"", "2024-03-01T08:15:00Z", "2024-03-01T08:15:00.000000Z", "2024-03-01 08:15:00.0000000Z",
                            "2024-02-30T00:00:00.0000000", "2023-02-29T00:00:00.0000000", "2024-13-01T00:00:00.0000000",
                            "2024-03-01T24:00:00.0000000", "2024-03-01T08:60:00.0000000", "0000-01-01T00:00:00.0000000",
                            "2024-03-01T08:15:00.0000000z", "2024-03-01T08:15:00.0000000+0200",
                            "2024-03-01T08:15:00.0000000+15:00", "2024-03-01T08:15:00.0000000+02:00 ",
                            " 2024-03-01T08:15:00.0000000", "2024-03-01T08:15:00.00000001"})
        EXPECT_THROW(Read<DateTime>(bad), FormatException) << '"' << bad << '"';
    // Half past eleven at night UTC plus one hour falls in the year 10000, which a date cannot
    // hold.
    clock_.SetLocalOffset(std::chrono::hours(1));
    EXPECT_THROW(Read<DateTime>("9999-12-31T23:30:00.0000000Z"), FormatException) << "beyond the calendar locally";
}

TEST(VariableTextForm, Lists) {
    // Lists are JSON objects with a single list member, so elements follow JSON spelling: bools
    // are true and false here, not the True and False of a single value.
    EXPECT_EQ(Write(std::vector<std::int32_t>{}), "{\"list\":[]}");
    EXPECT_EQ(Write(std::vector<std::int32_t>{3, 5, -8}), "{\"list\":[3,5,-8]}");
    EXPECT_EQ(Read<std::vector<std::int32_t>>("{\"list\":[1,2,3]}"), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Read<std::vector<std::int32_t>>(" { \"list\" : [ ] } "), std::vector<std::int32_t>{});

    EXPECT_EQ(Write(std::vector<bool>{true, false}), "{\"list\":[true,false]}");
    EXPECT_EQ(Read<std::vector<bool>>("{\"list\":[false,true]}"), (std::vector<bool>{false, true}));

    // Quotes, backslashes and line breaks are escaped, while accented letters stay as plain UTF-8
    // bytes.
    const std::vector<std::string> strings{"a", "", "quote \" and \\ and \n", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(Write(strings), "{\"list\":[\"a\",\"\",\"quote \\\" and \\\\ and \\n\",\"\xC3\xA9t\xC3\xA9\"]}");
    EXPECT_EQ(Read<std::vector<std::string>>(Write(strings)), strings);
    // The byte FF cannot occur in UTF-8. It is written as the replacement character and does not
    // fail the write, so this text does not come back unchanged.
    EXPECT_EQ(Write(std::vector<std::string>{"bad \xFF byte"}), "{\"list\":[\"bad \xEF\xBF\xBD byte\"]}");

    // List elements keep as many digits as they need: 12345678 is written as 1.2345678E+07 here,
    // but as 1.234568E+07 when it is a single value.
    EXPECT_EQ(Write(std::vector<float>{0.1f, 2.0f, 12345678.0f}), "{\"list\":[0.1,2,1.2345678E+07]}");
    const auto floats = Read<std::vector<float>>(Write(std::vector<float>{0.1f, -std::numeric_limits<float>::infinity(),
                                                                          std::numeric_limits<float>::quiet_NaN()}));
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0], 0.1f) << "list floats round-trip exactly";
    EXPECT_EQ(floats[1], -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so the elements are checked one by one and not as a whole list.
    EXPECT_TRUE(std::isnan(floats[2]));

    // The pair 55 and -2 is not brought to the form 5.5 and -1, either when written or when read.
    // Zero keeps its own exponent, the lowest 64-bit integer.
    const std::vector<BigDouble> bigs{BigDouble(1.5, 3), BigDouble::Zero, BigDouble(55, -2)};
    EXPECT_EQ(Write(bigs),
              "{\"list\":[{\"numerator\":1.5,\"exponent\":3},{\"numerator\":0,\"exponent\":-9223372036854775808},"
              "{\"numerator\":55,\"exponent\":-2}]}");
    const auto readBigs = Read<std::vector<BigDouble>>(Write(bigs));
    ASSERT_EQ(readBigs.size(), 3u);
    EXPECT_EQ(readBigs[2].numerator, 55) << "stored values are kept as written";
    EXPECT_EQ(readBigs[1].exponent, BigDouble::Zero.exponent);
}

TEST(VariableTextForm, ListFailures) {
    // Elements are not converted between JSON types: 1.5, a quoted 1 and true are all refused in a
    // list of integers.
    for (const char* bad : {"", "[1,2]", "{}", "{\"list\":5}", "{\"list\":[1,}", "{\"list\":[1.5]}", "{\"list\":[\"1\"]}",
                            "{\"list\":[true]}", "null"})
        EXPECT_THROW(Read<std::vector<std::int32_t>>(bad), FormatException) << bad;
    EXPECT_THROW(Read<std::vector<std::int32_t>>("{\"list\":[3000000000]}"), OverflowException);
    EXPECT_THROW(Read<std::vector<std::int32_t>>("{\"list\":[-3000000000]}"), OverflowException);
    EXPECT_THROW(Read<std::vector<bool>>("{\"list\":[1]}"), FormatException);
    EXPECT_THROW(Read<std::vector<float>>("{\"list\":[1e39]}"), OverflowException);
    EXPECT_THROW(Read<std::vector<float>>("{\"list\":[\"one\"]}"), FormatException);
    // Both members are required and the exponent must be a whole number. The exponent in the last
    // check is one more than the largest 64-bit integer, so it overflows.
    EXPECT_THROW(Read<std::vector<BigDouble>>("{\"list\":[{\"numerator\":1}]}"), FormatException);
    EXPECT_THROW(Read<std::vector<BigDouble>>("{\"list\":[{\"numerator\":1,\"exponent\":1.5}]}"), FormatException);
    EXPECT_THROW(Read<std::vector<BigDouble>>("{\"list\":[{\"numerator\":1,\"exponent\":9223372036854775808}]}"),
                 OverflowException);
}

TEST(VariableTextForm, Color) {
    const Color color{.r = 1.0f, .g = 0.5f, .b = 0.0f, .a = 0.25f};
    EXPECT_EQ(Write(color), "{\"value\":{\"r\":1,\"g\":0.5,\"b\":0,\"a\":0.25}}");
    EXPECT_EQ(Read<Color>(Write(color)), color);
    // Members are found by name, so their order does not matter.
    EXPECT_EQ(Read<Color>("{\"value\":{\"a\":1,\"b\":0.1,\"g\":0.2,\"r\":0.3}}"),
              (Color{.r = 0.3f, .g = 0.2f, .b = 0.1f, .a = 1.0f}));
    // All four channels must be present; the last text lacks only a and still fails.
    for (const char* bad : {"", "{}", "{\"value\":[1,2,3,4]}", "{\"value\":{\"r\":1,\"g\":1,\"b\":1}}"})
        EXPECT_THROW(Read<Color>(bad), FormatException) << bad;
}

}  // namespace
}  // namespace Skerrow::Globals

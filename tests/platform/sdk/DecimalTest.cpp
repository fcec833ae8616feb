/*
 * Pins down how decimal text becomes an integer mantissa with a count of fraction digits, prints
 * back unchanged, and is cut to a wanted number of digits.
 */
#include "platform/sdk/Decimal.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace hm::sdk {
namespace {

TEST(Decimal, ParsesAndPrintsWithItsOwnScale) {
    struct Case {
        const char* text;
        int64_t mantissa;
        int scale;
    };
    for (const auto& c : {Case{"4.99", 499, 2}, Case{"1.990", 1990, 3}, Case{"-0.50", -50, 2}, Case{"3", 3, 0},
                          Case{"0.000000000000000001", 1, 18}, Case{"999999999999999999", 999999999999999999, 0}}) {
        const auto parsed = Decimal::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Mantissa(), c.mantissa) << c.text;
        EXPECT_EQ(parsed->Scale(), c.scale) << c.text;
        EXPECT_EQ(parsed->ToString(), c.text);
    }
    // The last two have 19 digits. The first of them would still fit in int64_t, so the limit is
    // 18 digits and not the range of the type.
    for (const char* bad : {"", "-", ".5", "5.", "1.2.3", "1e3", " 1", "1,5", "+1", "0x10", "1234567890123456789",
                            "0.0000000000000000001"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
}

TEST(Decimal, ScalingCutsTheFractionTowardZero) {
    EXPECT_EQ(Decimal::Parse("0.99")->ScaledTruncated(2), 99);
    // Mantissa 1999 with scale 3 loses one digit and gives 199; the negative below gives -199,
    // where rounding down would give -200.
    EXPECT_EQ(Decimal::Parse("1.999")->ScaledTruncated(2), 199);
    EXPECT_EQ(Decimal::Parse("-1.999")->ScaledTruncated(2), -199);
    EXPECT_EQ(Decimal::Parse("5")->ScaledTruncated(2), 500);
    // Eighteen nines times 100 exceeds int64_t, which must throw instead of wrapping.
    EXPECT_THROW(Decimal::Parse("999999999999999999")->ScaledTruncated(2), core::OverflowException);
    EXPECT_DOUBLE_EQ(Decimal::Parse("4.99")->ToDouble(), 4.99);
    // Equality goes by value: 15 with scale 1 equals 150 with scale 2.
    EXPECT_EQ(*Decimal::Parse("1.5"), *Decimal::Parse("1.50"));
    EXPECT_FALSE(*Decimal::Parse("1.5") == *Decimal::Parse("1.05"));
    EXPECT_THROW(Decimal(1, 19), core::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace hm::sdk

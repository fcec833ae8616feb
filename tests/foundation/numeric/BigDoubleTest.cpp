/*
 * Pins the arithmetic of a number stored as a double mantissa times ten to a 64-bit exponent,
 * which reaches far beyond a double. Create and the operators bring results to a mantissa of 1 up
 * to 10, while the constructor taking mantissa and exponent stores them as given, which some tests
 * use to build unusual values. Zero is a mantissa of 0 with the smallest exponent, and much of the
 * edge-case testing follows from that choice. Most tests compare the raw fields through two
 * helpers, because the type's own equality is tolerant.
 */
#include "foundation/numeric/BigDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Skerrow::Numeric {
namespace {

using hm::core::ScopedLogCapture;
constexpr std::int64_t kMinExponent = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaxExponent = std::numeric_limits<std::int64_t>::max();
constexpr const char* kInfinityMessage = "Trying to create BigDouble from Infinity";

struct Expected {
    double numerator;
    std::int64_t exponent;
};

// The mantissa tolerance is relative to the expected value, so an expected 0 has to be met
// exactly. The exponent must match exactly, which tells 55E3 from 5.5E4 although both are the same
// number.
void ExpectFields(const BigDouble& actual, Expected expected, const char* what) {
    EXPECT_NEAR(actual.numerator, expected.numerator, 1e-9 * std::fabs(expected.numerator)) << what;
    EXPECT_EQ(actual.exponent, expected.exponent) << what;
}

// Both fields are checked because a mantissa of 0 can occur with another exponent, and such a
// value does not equal Zero.
void ExpectZero(const BigDouble& actual, const char* what) {
    EXPECT_EQ(actual.numerator, 0.0) << what;
    EXPECT_EQ(actual.exponent, kMinExponent) << what;
}

TEST(BigDouble, CreateBringsToNormalForm) {
    const struct {
        double numerator;
        std::int64_t exponent;
        Expected expected;
    } cases[] = {
        {5, 3, {5, 3}},
        {12345, 0, {1.2345, 4}},
        {-0.05, 0, {-5, -2}},
        {99.9999999, 0, {0.999999999, 2}},  // scaled down past 10 - EPSILON, never back up
        {-10, 7, {-1, 8}},
        {1, 0, {1, 0}},
        {9.9999995, 0, {9.9999995, 0}},  // already in [1, 10): kept
    };
    // For 12345 the point moves four places, giving 1.2345 and exponent 4. For -0.05 it moves two
    // places the other way, giving -5 and exponent -2.
    for (const auto& c : cases) ExpectFields(BigDouble::Create(c.numerator, c.exponent), c.expected, "Create");
}

TEST(BigDouble, ZeroIsTheSmallestExponentAndSwallowsTinyMantissas) {
    ExpectZero(BigDouble::Zero, "Zero");
    ExpectZero(BigDouble(), "default");
    // The mantissa alone decides: 5e-7 is below EPSILON and becomes Zero, even though 5e-7 times
    // 10^40 is a large number.
    ExpectZero(BigDouble::Create(0.0000005, 40), "below EPSILON at any exponent");
    ExpectZero(BigDouble(0.0), "0.0");
    ExpectZero(BigDouble(5e-7), "5e-7");
    ExpectFields(BigDouble(1e-6), {1, -6}, "1e-6 is above the single-precision EPSILON");
}

TEST(BigDouble, ConversionsFromEveryNumberKind) {
    ExpectFields(BigDouble(7), {7, 0}, "int");
    ExpectFields(BigDouble(1500LL), {1.5, 3}, "long long");
    ExpectFields(BigDouble(0.5f), {5, -1}, "float");
    ExpectFields(BigDouble(-2.5e20), {-2.5, 20}, "double");
    ExpectFields(BigDouble(4000000000u), {4, 9}, "unsigned");
}

TEST(BigDouble, InfinityLogsAndGivesZero) {
    ScopedLogCapture log;
    ExpectZero(BigDouble(std::numeric_limits<double>::infinity()), "infinite double");
    ExpectZero(BigDouble(5, 3) / BigDouble::Zero, "divided by Zero");
    // Only the mantissas, 1 * 1 * 1, are multiplied as doubles. The exponents add up to 900, and
    // dividing by 1E-300 brings them to 1200.
    ExpectFields(BigDouble(1e300) * BigDouble(1e300) * BigDouble(1e300) / BigDouble(1, -300), {1, 1200},
                 "mantissas never overflow");
    // Two errors for the two infinite cases above; the long product adds none.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, kInfinityMessage));
}

TEST(BigDouble, ZeroTimesOrOverAnythingNeedsNoExponentWrapAround) {
    ScopedLogCapture log;
    // Zero's exponent is already the smallest 64-bit value, so simply adding -3 to it or
    // subtracting 3 from it would leave the range. The result must be Zero all the same.
    ExpectZero(BigDouble::Zero * BigDouble(5, 3), "Zero x x");
    ExpectZero(BigDouble(5, -3) * BigDouble::Zero, "x x Zero");
    ExpectZero(BigDouble::Zero * BigDouble::Zero, "Zero x Zero");
    ExpectZero(BigDouble::Zero / BigDouble(5, 3), "Zero / x");
    ExpectZero(BigDouble(5, -3) / BigDouble::Zero, "x / Zero");
    const BigDouble undefined = BigDouble::Zero / BigDouble::Zero;
    EXPECT_TRUE(std::isnan(undefined.numerator)) << "0/0 keeps its NaN mantissa";
    // The two smallest exponents cancel out in the subtraction, which leaves 0 beside the NaN.
    EXPECT_EQ(undefined.exponent, 0);
}

TEST(BigDouble, ExponentsSaturateAtTheLimits) {
    const BigDouble huge(5, kMaxExponent - 1);
    // The mantissas give 25 and the exponent sum is capped at the maximum. Scaling 25 down to 2.5
    // would add one more, but the exponent stays at the limit.
    ExpectFields(huge * huge, {2.5, kMaxExponent}, "product");
    const BigDouble tiny(5, kMinExponent + 1);
    // Here the sum is capped at the minimum first, and scaling 25 down to 2.5 then adds one.
    // Scaling before capping would give the minimum itself.
    ExpectFields(tiny * tiny, {2.5, kMinExponent + 1}, "product of tiny values, scaled after saturating");
    ExpectFields(huge / tiny, {1, kMaxExponent}, "quotient");
    // The gap between these exponents is itself wider than 64 bits can hold, yet the larger
    // operand has to win.
    EXPECT_EQ((huge + tiny).exponent, kMaxExponent - 1);
}

TEST(BigDouble, AdditionAndSubtraction) {
    const BigDouble stored(55, 3);  // not in normal form
    const struct {
        BigDouble actual;
        Expected expected;
        const char* what;
    } cases[] = {
        {BigDouble(2) + BigDouble(3), {5, 0}, "2 + 3"},
        {BigDouble(7) + BigDouble(5), {1.2, 1}, "7 + 5"},
        {BigDouble(100001) - BigDouble(100000), {1, 0}, "100001 - 100000"},
        {BigDouble(1e20) + BigDouble(1), {1, 20}, "1e20 + 1"},
        {BigDouble(1, 500) + BigDouble(1, -500), {1, 500}, "far smaller operand"},
        {BigDouble(-3) + BigDouble(5), {2, 0}, "-3 + 5"},
        {BigDouble(3) - BigDouble(5), {-2, 0}, "3 - 5"},
        {BigDouble::Zero + stored, {55, 3}, "Zero + stored value is returned unchanged"},
        {stored + BigDouble::Zero, {55, 3}, "stored value + Zero"},
        {-BigDouble(5, 3), {-5, 3}, "unary minus"},
    };
    // In 100001 - 100000 the mantissas differ by 1.00001 - 1 = 0.00001 at exponent 5. That is
    // above EPSILON, so it survives and is scaled to 1 at exponent 0.
    for (const auto& c : cases) ExpectFields(c.actual, c.expected, c.what);
    // The mantissas differ by only 0.0000001 at exponent 5, which is below EPSILON, so a true
    // difference of 0.01 collapses to Zero.
    ExpectZero(BigDouble(100000.01) - BigDouble(100000), "a difference within EPSILON of the mantissa");
    ExpectZero(BigDouble::Zero - BigDouble::Zero, "Zero - Zero");
    ExpectZero(BigDouble(5, 3) - BigDouble(5, 3), "x - x");
}

TEST(BigDouble, MultiplicationAndDivision) {
    ExpectFields(BigDouble(2) * BigDouble(3), {6, 0}, "2 x 3");
    ExpectFields(BigDouble(5) * BigDouble(5), {2.5, 1}, "5 x 5");
    ExpectFields(BigDouble(5, 300) * BigDouble(4, 300), {2, 601}, "beyond double range");
    ExpectFields(BigDouble(1) / BigDouble(4), {2.5, -1}, "1 / 4");
    ExpectFields(BigDouble(9, 1000) / BigDouble(3, -1000), {3, 2000}, "exponents subtract");
    // Runs through 10, 15, 30, 24 and 6, so one wrong operator changes the end value.
    BigDouble total = 10;
    total += 5;
    total *= 2;
    total -= 6;
    total /= 4;
    ExpectFields(total, {6, 0}, "compound operators");
}

TEST(BigDouble, ComparisonsAreTolerantAndExponentFirst) {
    const BigDouble five(5, 3);
    // The mantissas differ by 0.0000005, less than EPSILON, so at equal exponents the two count as
    // equal. The 5.000002 further down differs by 0.000002 and is told apart.
    const BigDouble nearlyFive(5.0000005, 3);
    EXPECT_TRUE(five == nearlyFive);
    EXPECT_FALSE(five != nearlyFive);
    EXPECT_EQ(five.CompareTo(nearlyFive), 0);
    EXPECT_TRUE(five.Equals(nearlyFive));
    EXPECT_TRUE(five < BigDouble(5.000002, 3));
    EXPECT_TRUE(five <= nearlyFive && five >= nearlyFive);
    EXPECT_FALSE(five < nearlyFive || five > nearlyFive);
    // The sign has to be looked at before the exponent: -5000 has the larger exponent but is
    // smaller than 20. Among negatives the order of exponents turns round, so -900 is greater than
    // -1000.
    EXPECT_TRUE(BigDouble(-5, 3) < BigDouble(2, 1));
    EXPECT_TRUE(BigDouble(2, 1) > BigDouble(-5, 3));
    EXPECT_TRUE(BigDouble(9, 2) < BigDouble(1, 3));
    EXPECT_TRUE(BigDouble(-9, 2) > BigDouble(-1, 3));
    EXPECT_TRUE(five != BigDouble(5, 4)) << "different exponents are never equal";
    EXPECT_EQ(BigDouble(1, 3).CompareTo(BigDouble(9, 2)), 1);
    EXPECT_EQ(BigDouble(9, 2).CompareTo(BigDouble(1, 3)), -1);
    // Every other exponent here is larger than Zero's, for negative values too, so comparing
    // exponents alone would misplace Zero against one of the two signs.
    for (const BigDouble positive : {BigDouble(1, -300), BigDouble(1), BigDouble(5, 400)}) {
        EXPECT_TRUE(BigDouble::Zero < positive);
        EXPECT_TRUE(positive > BigDouble::Zero);
        EXPECT_TRUE(BigDouble::Zero > -positive);
        EXPECT_TRUE(-positive < BigDouble::Zero);
    }
    // Mantissas exactly EPSILON apart are neither equal nor unequal.
    const BigDouble stored(0.0, 0), edge(BigDouble::EPSILON, 0);
    // One operator needs a gap strictly below EPSILON and the other a gap strictly above it.
    // Callers therefore cannot swap !(a == b) for a != b at this exact distance.
    EXPECT_FALSE(stored == edge);
    EXPECT_FALSE(stored != edge);
}

TEST(BigDouble, MinMaxAbs) {
    ExpectFields(BigDouble::Max(BigDouble(3), BigDouble(7)), {7, 0}, "Max");
    ExpectFields(BigDouble::Min(BigDouble(3), BigDouble(7)), {3, 0}, "Min");
    ExpectFields(BigDouble::Abs(BigDouble(-4, 10)), {4, 10}, "Abs of negative");
    ExpectFields(BigDouble::Abs(BigDouble(4, 10)), {4, 10}, "Abs of positive");
    // Ties keep the first argument.
    ExpectFields(BigDouble::Max(BigDouble(5, 3), BigDouble(5.0000005, 3)), {5, 3}, "Max of equal values");
}

TEST(BigDouble, Pow) {
    ExpectFields(BigDouble::Pow(BigDouble(2, 0), 0.5), {1.4142135623730951, 0}, "sqrt 2");
    // The exponent product 3 * 0.5 = 1.5 is not whole. The 1 stays as the exponent and 10^0.5 =
    // 3.162... goes into the mantissa.
    ExpectFields(BigDouble::Pow(BigDouble(1, 3), 0.5), {3.1622776601683795, 1}, "sqrt 1000");
    ExpectFields(BigDouble::Pow(BigDouble(2, 0), 10), {1.024, 3}, "2^10");
    ExpectFields(BigDouble::Pow(BigDouble(5, 3), 0), {1, 0}, "x^0");
    const BigDouble big = BigDouble::Pow(BigDouble(9, 0), 1000);  // through the halving path
    // 1000 * log10(9) is about 954.2425, so the exponent is 954 and the mantissa is 10^0.2425,
    // about 1.7478. The absolute tolerance is wider than in ExpectFields.
    EXPECT_EQ(big.exponent, 954);
    EXPECT_NEAR(big.numerator, 1.7478, 1e-4);
    ExpectFields(BigDouble::Pow(BigDouble(1, 400), -2), {1, -800}, "beyond double range");
}

TEST(BigDouble, PowOfZeroAndInfiniteExponents) {
    ScopedLogCapture log;
    ExpectZero(BigDouble::Pow(BigDouble::Zero, 0.5), "Zero^0.5");
    ExpectZero(BigDouble::Pow(BigDouble::Zero, 2), "Zero^2: the exponent product is beyond 64 bits");
    ExpectFields(BigDouble::Pow(BigDouble::Zero, 0), {1, 0}, "Zero^0");
    // A negative power of Zero gives 1, not an infinity, and therefore logs nothing.
    ExpectFields(BigDouble::Pow(BigDouble::Zero, -1), {1, 0}, "Zero^-1 halves down to Zero^-0");
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
    // Infinite powers end in a NaN mantissa at once instead of halving forever.
    EXPECT_TRUE(std::isnan(BigDouble::Pow(BigDouble(2), std::numeric_limits<double>::infinity()).numerator));
    EXPECT_TRUE(std::isnan(BigDouble::Pow(BigDouble::Zero, -std::numeric_limits<double>::infinity()).numerator));
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
}

TEST(BigDouble, Floor) {
    const struct {
        BigDouble value;
        int precision;
        Expected expected;
        const char* what;
    } cases[] = {
        {BigDouble(123456), 2, {1.23, 5}, "Floor(2) of 123456"},
        {BigDouble(123400), 0, {1, 5}, "Floor(0) keeps the leading digit"},
        {BigDouble(7.9), 0, {7, 0}, "7.9"},
        {BigDouble(-7.1), 0, {-8, 0}, "towards negative infinity"},
        {BigDouble(0.5), 0, {0, -1}, "below 1, held at its exponent"},
        {BigDouble(-0.5), 0, {-10, -1}, "-0.5 floors to -1"},
        {BigDouble(1.5, 500), 400, {1.5, 500}, "more digits kept than a double has"},
        {BigDouble(-5, -320), 0, {-1, 0}, "-1 at an exponent whose mantissa is no double"},
    };
    // The precision counts decimals kept in the mantissa, so 1.23456 at exponent 5 becomes 1.23.
    // Below 1 the value itself is floored but its exponent is held: -0.5 becomes -1, written as
    // -10 at exponent -1. At exponent -320 that mantissa would be -10^320, which no double holds,
    // so the result is -1 at exponent 0.
    for (const auto& c : cases) ExpectFields(c.value.Floor(c.precision), c.expected, c.what);

    const BigDouble half = BigDouble(0.5).Floor(0);
    // The result has mantissa 0 at exponent -1. Equality needs equal exponents, so it is not equal
    // to Zero, and yet it is neither smaller nor greater.
    EXPECT_FALSE(half == BigDouble::Zero);
    EXPECT_FALSE(half < BigDouble::Zero || half > BigDouble::Zero);
    ExpectZero(BigDouble::Zero.Floor(3), "Zero");
    ExpectZero(BigDouble(5, -400).Floor(0), "10^-400 underflows: 0/0 otherwise");
}

TEST(BigDouble, RoundAndRoundSmall) {
    ExpectFields(BigDouble(1.2345).Round(2), {1.23, 0}, "Round(2)");
    ExpectFields(BigDouble(2.5).Round(0), {3, 0}, "halves away from zero");
    ExpectFields(BigDouble(-2.5).Round(0), {-3, 0}, "negative halves away from zero");
    // 9.996 rounds to 10.00, which is no longer a valid mantissa, so it becomes 1 and the exponent
    // goes from 4 to 5.
    ExpectFields(BigDouble(9.996, 4).Round(2), {1, 5}, "carry is normalised");
    EXPECT_THROW((void)BigDouble(1).Round(16), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW((void)BigDouble(1).Round(-1), hm::core::ArgumentOutOfRangeException);

    const struct {
        BigDouble value;
        Expected expected;
        const char* what;
    } cases[] = {
        {BigDouble(1.75), {2, 0}, "1.75"},
        {BigDouble(1.5), {2, 0}, "1.5"},
        {BigDouble(1.25), {1, 0}, "1.25"},
        {BigDouble(-1.5), {-2, 0}, "-1.5"},
        {BigDouble(2.5), {3, 0}, "2.5"},
        {BigDouble(12345), {1.2345, 4}, "already whole"},
        {BigDouble(0.75), {1, 0}, "a quotient below 1 rounds to 1"},
        {BigDouble(-0.5), {-1, 0}, "-0.5"},
        {BigDouble(1.5, 20), {1.5, 20}, "from 10^16 on already whole"},
        {BigDouble(1.5, 201), {1.5, 201}, "above the limit: unchanged"},
    };
    // The argument is the largest exponent that is still rounded: 1.5 at exponent 201 comes back
    // untouched. Halves go away from zero, so 2.5 becomes 3 and -0.5 becomes -1.
    for (const auto& c : cases) ExpectFields(c.value.RoundSmall(200), c.expected, c.what);
    ExpectZero(BigDouble(0.25).RoundSmall(200), "0.25 rounds to Zero");
    ExpectZero(BigDouble::Zero.RoundSmall(200), "Zero");
}

TEST(BigDouble, ConversionsToPlainNumbers) {
    EXPECT_EQ(BigDouble(1.5, 3).ToDoubleUnsafe(), 1500.0);
    EXPECT_EQ(BigDouble::Zero.ToDoubleUnsafe(), 0.0);
    // The unsafe conversions do not report a value out of range: too large gives an infinity of
    // the same sign, too small gives 0.
    EXPECT_EQ(BigDouble(1.5, 400).ToDoubleUnsafe(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(BigDouble(-1.5, 400).ToDoubleUnsafe(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(BigDouble(1.5, -400).ToDoubleUnsafe(), 0.0);
    EXPECT_EQ(BigDouble(2.5, 0).ToFloatUnsafe(), 2.5f);
    // The largest float is about 3.4E38, so 1E39 is already infinite here, while the throwing
    // variant below reports it as an overflow.
    EXPECT_EQ(BigDouble(1, 39).ToFloatUnsafe(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(BigDouble(2.5, 0).ToFloatOrThrow(), 2.5f);
    try {
        (void)BigDouble(1, 39).ToFloatOrThrow();
        FAIL() << "expected an overflow";
    } catch (const hm::core::OverflowException& error) {
        // The text is compared character by character, so its spelling is part of what this test
        // fixes.
        EXPECT_STREQ(error.what(), "Failed to covert BigDouble to float");
    }
}

TEST(BigDouble, RoundToIntHalvesToEvenAndSaturates) {
    const struct {
        BigDouble value;
        std::int32_t expected;
    } cases[] = {
        {BigDouble(2.5), 2},       {BigDouble(3.5), 4},
        {BigDouble(-2.5), -2},     {BigDouble(2.6), 3},
        {BigDouble(1, 20), 2147483647},  {BigDouble(-1, 20), -2147483647 - 1},
        {BigDouble(1, 400), 2147483647},  // infinite as a float
        {BigDouble::Zero, 0},
    };
    // Halves go to the even neighbour here, 2.5 to 2 and 3.5 to 4, unlike Round(0), which takes
    // 2.5 to 3. Values beyond 32 bits stop at the nearest int limit.
    for (const auto& c : cases) EXPECT_EQ(c.value.RoundToIntUnsafe(), c.expected) << c.value;
    // Converting NaN to an integer is undefined in C++, so the result 0 has to come from a
    // deliberate choice and not from a cast.
    EXPECT_EQ((BigDouble::Zero / BigDouble::Zero).RoundToIntUnsafe(), 0) << "NaN";
}

TEST(BigDouble, HashComesFromTheExactFields) {
    // hash(5.0) = 0x40140000, hash(3) << 2 = 12
    EXPECT_EQ(BigDouble(5, 3).GetHashCode(), 0x4014000C);
    EXPECT_EQ(BigDouble::Zero.GetHashCode(), 0) << "hash(INT64_MIN) << 2 drops its only bit";
    const BigDouble a(5, 3), b(5.0000005, 3);
    EXPECT_TRUE(a == b);
    // Values that compare equal can land in different hash buckets, so a hash container may miss a
    // key that is only nearly the same.
    EXPECT_NE(a.GetHashCode(), b.GetHashCode()) << "tolerant equality, exact hashes";
    // The cast through uint32_t keeps a negative hash code from being sign-extended into the upper
    // half of size_t.
    EXPECT_EQ(std::hash<BigDouble>{}(a), static_cast<std::size_t>(static_cast<std::uint32_t>(a.GetHashCode())));
}

}  // namespace
}  // namespace Skerrow::Numeric

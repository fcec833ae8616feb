/*
 * Checks boosts on BigDouble values, both through static calls that read a marker's registry and
 * through an evaluator that caches the row sums. Amounts are registered under a marker and a row
 * index; a read sums the amounts of its row and applies the sum as an addend or as a percentage.
 * The registries are static and outlive a single test, so the fixture clears them before and after
 * each one. The cached evaluator needs Calculate before its sums can be applied.
 */
#include "boosts/BigDoubleBoost.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "tests/boosts/BoostTestMarkers.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {
namespace {

using namespace Testing;
using Brindlewick::QVF::FormulaBigDoubleList;
using hm::reactive::Atom;
using hm::reactive::Computed;
using hm::reactive::Lifetime;
using Skerrow::Numeric::BigDouble;

void RegisterFixed(std::int32_t index, double amount) {
    BigDoubleBoost::Register<BigAdditiveMarker>(index, [amount] { return BigDouble(amount); });
}

// The additive step has to come first, because the percentage is taken of the value that the
// additive sum has already raised.
BigDouble Boosted(std::int32_t index, BigDouble value) {
    BigDoubleBoost::ApplyAdditive<BigAdditiveMarker>(index, value);
    BigDoubleBoost::ApplyMultiplicativePercent<BigPercentMarker>(index, value);
    return value;
}

struct BigDoubleBoostTest : ::testing::Test {
    void SetUp() override { ResetTestRegistries(); }
    void TearDown() override { ResetTestRegistries(); }
};

TEST_F(BigDoubleBoostTest, OneDiv100IsTheSinglePrecisionHundredthWidened) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(0.01f)), 0x3F847AE140000000u);
    // The factor lies slightly below one hundredth because a float was widened to double. The
    // comparison is exact since a factor of 0.01 would shift the results expected further down.
    EXPECT_EQ(BigDoubleBoost::OneDiv100.ToDoubleUnsafe(), 0.009999999776482582);
    EXPECT_NE(BigDoubleBoost::OneDiv100.ToDoubleUnsafe(), 0.01);
    EXPECT_TRUE(BigDoubleBoost::Zero == BigDouble::Zero);
}

TEST_F(BigDoubleBoostTest, AdditiveThenPercentAppliedOnce) {
    struct Case {
        const char* name;
        double base;
        std::vector<double> additive;
        std::vector<double> percent;
        double expected;
    };
    const std::vector<Case> cases{
        {"500 + 100 + 400", 500, {100, 400}, {}, 1000},
        // 40 and 60 apply once as 100 %; one after the other they would give 2239.99...
        {"1000 with 40 % and 60 % comes out just under 2000", 1000, {}, {40, 60}, 1999.9999776482582},
        {"no boosts leave the value", 123, {}, {}, 123},
    };
    // Registration finishes before the first read, so each row is checked while the boosts of the
    // other rows are present.
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(cases.size()); ++row) {
        const Case& c = cases[static_cast<size_t>(row)];
        for (double amount : c.additive) RegisterFixed(row, amount);
        for (double amount : c.percent) {
            BigDoubleBoost::Register<BigPercentMarker>(row, [amount] { return BigDouble(amount); });
        }
        RegisterFixed(row + 100, 1e6);  // another row
    }
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(cases.size()); ++row) {
        const Case& c = cases[static_cast<size_t>(row)];
        EXPECT_DOUBLE_EQ(Boosted(row, BigDouble(c.base)).ToDoubleUnsafe(), c.expected) << c.name;
    }
    // The raw double shows the shortfall left by the factor, while BigDouble's own == hides it. A
    // check that cares about the last digits must therefore compare doubles.
    EXPECT_LT(Boosted(1, BigDouble(1000)).ToDoubleUnsafe(), 2000.0);
    EXPECT_TRUE(Boosted(1, BigDouble(1000)) == BigDouble(2000)) << "equal within the comparison's tolerance";
}

TEST_F(BigDoubleBoostTest, ALevelDrivenBoostIsZeroAtLevelZeroOrLessAndFollowsTheLevel) {
    Atom<std::int32_t> level("Rank", -1);
    auto list = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"7", "100 * n"});
    BigDoubleBoost::Register<BigAdditiveMarker>(2, level, list);
    BigDoubleBoost::Register<BigAdditiveMarker>(2, level, std::make_shared<FormulaBigDoubleList>());
    EXPECT_EQ(BigDoubleBoost::Registry<BigAdditiveMarker>::Boosts().size(), 1u) << "an invalid list registers nothing";
    EXPECT_THROW(BigDoubleBoost::Register<BigAdditiveMarker>(2, level, std::shared_ptr<FormulaBigDoubleList>()),
                 hm::core::ArgumentNullException);

    Computed<BigDouble> limit(Lifetime::Eternal(), [] { return Boosted(2, BigDouble(5)); });
    struct Case {
        std::int32_t level;
        double expected;
    };
    // Levels of 0 or less add nothing, not even the 7 in entry 0. Level 1 uses entry 1 and gives 5
    // + 100; level 3 is past the end of the list, so the last entry serves with n still 3 and
    // gives 5 + 300.
    for (const Case& c : std::vector<Case>{{-1, 5}, {0, 5}, {1, 105}, {3, 305}}) {
        level.SetValue(c.level);
        EXPECT_DOUBLE_EQ(limit.Value().ToDoubleUnsafe(), c.expected) << "level " << c.level;
    }
}

TEST_F(BigDoubleBoostTest, CachedSumsWithCountOneTakeRowZeroOnly) {
    BigDoubleBoost capacity = BigDoubleBoost::Create<BigAdditiveMarker>();
    RegisterFixed(0, 30);
    RegisterFixed(-1, 1000);  // ignored
    RegisterFixed(0, 12);
    // Count 1 covers row 0 only, whose sum is 30 + 12 = 42. That one sum then serves both ways:
    // 100 + 42 = 142, and 1000 plus 42 % = 1420.
    capacity.Calculate(1);
    BigDouble value(100);
    capacity.ApplyAdditive(0, value);
    EXPECT_DOUBLE_EQ(value.ToDoubleUnsafe(), 142);
    value = BigDouble(1000);
    capacity.ApplyMultiplicativePercent(0, value);
    EXPECT_TRUE(value == BigDouble(1420));
    EXPECT_THROW(capacity.ApplyAdditive(1, value), hm::core::ArgumentOutOfRangeException);

    // Row 1 is the first row outside a count of 1. A negative index is skipped, but an index past
    // the count makes the calculation throw.
    RegisterFixed(1, 5);
    EXPECT_THROW(capacity.Calculate(1), hm::core::ArgumentOutOfRangeException) << "a handle at row 1 with count 1";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Boosts

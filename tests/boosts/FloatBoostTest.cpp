/*
 * Checks float boosts from registration to the final value. Amounts come from a plain function,
 * from a level looked up in a formula list, or from a float key put into one formula; they are
 * summed per marker and row, then added to the value or applied as a percentage. Static calls read
 * the registry directly and make a surrounding Computed follow it, while the cached evaluator
 * holds sums that change only when Calculate runs. The expected numbers are mostly compared
 * exactly, so the order of registration and each single-precision rounding matter. The registries
 * are static and are reset around each test.
 */
#include "boosts/FloatBoost.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "tests/boosts/BoostTestMarkers.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {
namespace {

using namespace Testing;
using Brindlewick::QVF::FormulaFloatList;
using Brindlewick::QVF::SimpleFormulaFloat;
using hm::reactive::Atom;
using hm::reactive::Computed;
using hm::reactive::Lifetime;

void RegisterFixed(std::int32_t index, float amount) {
    FloatBoost::Register<AdditiveMarker>(index, [amount] { return amount; });
}

// A boosted getter as the models build them: base, additive marker, then percent marker.
Computed<float> Getter(std::int32_t index, float base, int* recomputes = nullptr) {
    // Everything is captured by value, including the pointer, so the counter it points to must
    // outlive the last read. The count grows only when this body runs; a read served from the
    // cache leaves it alone.
    return Computed<float>(Lifetime::Eternal(), [=] {
        if (recomputes != nullptr) ++*recomputes;
        float value = base;
        FloatBoost::ApplyAdditive<AdditiveMarker>(index, value);
        FloatBoost::ApplyMultiplicativePercent<PercentMarker>(index, value);
        return value;
    });
}

struct FloatBoostTest : ::testing::Test {
    void SetUp() override { ResetTestRegistries(); }
    void TearDown() override { ResetTestRegistries(); }
};

// In the first case 10 + 2 + 3 gives 15, and 10 + 20 gives one percentage of 30, so the result is
// 15 + 4.5 = 19.5. The negative case shows that a percentage enlarges a debuff too: -20 becomes
// -30.
TEST_F(FloatBoostTest, AdditiveBoostsAreSummedThenPercentsAreSummedAndAppliedOnce) {
    struct Case {
        const char* name;
        float base;
        std::vector<float> additive;
        std::vector<float> percent;
        float expected;
    };
    const std::vector<Case> cases{
        {"10 + 2 + 3 with 10 % and 20 %", 10.0f, {2.0f, 3.0f}, {10.0f, 20.0f}, 19.5f},
        {"10 + 5 with 20 % and 30 %", 10.0f, {5.0f}, {20.0f, 30.0f}, 22.5f},
        {"a buff of -20 with 50 %", 0.0f, {-20.0f}, {50.0f}, -30.0f},
        {"two +10 % give +20 %, not +21 %", 100.0f, {}, {10.0f, 10.0f}, 120.0f},
        {"no boosts leave the value", 7.25f, {}, {}, 7.25f},
    };
    // Registers the boosts of the whole table before any row is read, so that a sum picking up a
    // wrong row would show.
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(cases.size()); ++row) {
        const Case& c = cases[static_cast<size_t>(row)];
        for (float amount : c.additive) FloatBoost::Register<AdditiveMarker>(row, [amount] { return amount; });
        for (float amount : c.percent) FloatBoost::Register<PercentMarker>(row, [amount] { return amount; });
        // Boosts of the neighbouring rows and of another marker must not leak in.
        FloatBoost::Register<AdditiveMarker>(row + 100, [] { return 1000.0f; });
        FloatBoost::Register<OtherFloatMarker>(row, [] { return 1000.0f; });
    }
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(cases.size()); ++row) {
        const Case& c = cases[static_cast<size_t>(row)];
        EXPECT_EQ(Getter(row, c.base).Value(), c.expected) << c.name;
    }
    // 10 + 20 stays 30 here; the factor of one hundredth comes in only when the sum is applied.
    EXPECT_EQ(FloatBoost::GetResultValue<PercentMarker>(0), 30.0f) << "the result value is the plain sum";
}

// These hold only because the build never contracts a multiply and an add into one fused step.
TEST_F(FloatBoostTest, ArithmeticIsSinglePrecisionRoundedAfterEveryStepInRegistrationOrder) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(FloatBoost::PercentFactor), 0x3C23D70Au);

    // 2^24 + 1 rounds back to 2^24 in single precision, so the order of the amounts shows.
    for (float amount : {16777216.0f, 1.0f, 1.0f}) RegisterFixed(0, amount);
    // Row 0 loses each 1 on its own, because above 2^24 a float can only step by 2. Row 1 first
    // builds 1 + 1 = 2, which is large enough to survive the last addition.
    for (float amount : {1.0f, 1.0f, 16777216.0f}) RegisterFixed(1, amount);
    EXPECT_EQ(FloatBoost::GetResultValue<AdditiveMarker>(0), 16777216.0f) << "rounded after each addition";
    EXPECT_EQ(FloatBoost::GetResultValue<AdditiveMarker>(1), 16777218.0f);

    // 0.5 + (60 * 0.5) * 0.01f: the product rounds to 0.29999998f before the addition. A fused
    // multiply-add, or double arithmetic, gives 0.8f.
    FloatBoost::Register<PercentMarker>(2, [] { return 60.0f; });
    float value = 0.5f;
    FloatBoost::ApplyMultiplicativePercent<PercentMarker>(2, value);
    // This pattern is one step below that of 0.8f, so the bits are compared; a check with a
    // tolerance would accept both.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0x3F4CCCCCu);
    EXPECT_NE(value, std::fma(30.0f, FloatBoost::PercentFactor, 0.5f));
    EXPECT_NE(value, 0.8f);
}

TEST_F(FloatBoostTest, ALevelDrivenBoostIsZeroAtLevelZeroOrLessAndFollowsTheLevel) {
    // The list has a value for level 0 (100) that must never be used.
    auto list = std::make_shared<FormulaFloatList>(std::vector<std::string>{"100", "10 * n", "5 + n"});
    Atom<std::int32_t> level("Rank", 0);
    FloatBoost::Register<AdditiveMarker>(3, level, list);
    int recomputes = 0;
    Computed<float> damage = Getter(3, 1.0f, &recomputes);

    struct Case {
        std::int32_t level;
        float expected;
    };
    // Level 1 gives 1 + 10 and level 2 gives 1 + 7. Level 7 is past the end, so the last formula
    // is used with n = 7 and gives 1 + 12.
    const std::vector<Case> cases{{0, 1.0f}, {1, 11.0f}, {2, 8.0f}, {7, 13.0f}, {-3, 1.0f}, {-1, 1.0f}, {1, 11.0f}};
    int expectedRecomputes = 0;
    for (const Case& c : cases) {
        level.SetValue(c.level);
        EXPECT_EQ(damage.Value(), c.expected) << "level " << c.level;
        // The first case sets the level it already has, but still counts because the getter has
        // not run before. From -3 to -1 the level changes while the amount stays 0, and an
        // unchanged amount does not wake the getter. Six of the seven cases therefore run it.
        ++expectedRecomputes;
        if (c.level == -1) --expectedRecomputes;  // the amount stayed 0: the getter did not run
    }
    EXPECT_EQ(recomputes, expectedRecomputes);
    EXPECT_EQ(FloatBoost::Registry<AdditiveMarker>::Boosts().size(), 1u)
        << "the registration stays while the level is 0 or less";
}

TEST_F(FloatBoostTest, TheGlobalVariableFormTakesItsLevelFromTheVariable) {
    Skerrow::Globals::GlobalVariableInt rank({.name = "ChampionRank", .customKey = "", .defaultValue = 2});
    // With a single entry, levels from 1 upwards all use that formula: 2 adds 6 and 4 adds 12.
    // Level 0 adds nothing, by the same rule as for an atom.
    FloatBoost::Register<AdditiveMarker>(0, rank,
                                         std::make_shared<FormulaFloatList>(std::vector<std::string>{"n * 3"}));
    Computed<float> health = Getter(0, 50.0f);
    EXPECT_EQ(health.Value(), 56.0f);
    rank.SetValue(4);
    EXPECT_EQ(health.Value(), 62.0f);
    rank.SetValue(0);
    EXPECT_EQ(health.Value(), 50.0f);
}

// The key goes into the formula directly and no list entry is chosen. Key 0 therefore adds 1 and
// key -2 adds -3, where a level of 0 or less would add nothing.
TEST_F(FloatBoostTest, AKeyDrivenBoostEvaluatesEveryKeyWithNoZeroRule) {
    Atom<float> key("ActiveBoostIndex", 0.0f);
    FloatBoost::Register<AdditiveMarker>(1, key, std::make_shared<SimpleFormulaFloat>("2 * n + 1"));
    Computed<float> speed = Getter(1, 0.0f);
    for (float k : {0.0f, -2.0f, 1.5f}) {
        key.SetValue(k);
        EXPECT_EQ(speed.Value(), 2.0f * k + 1.0f) << "key " << k;
    }
}

// An object that is present but invalid is skipped silently, while a null pointer throws. Both
// must leave the registry empty, which is why it is checked after each group.
TEST_F(FloatBoostTest, AnInvalidListOrFormulaRegistersNothingAndAMissingOneIsAnError) {
    Atom<std::int32_t> level("Rank", 1);
    Atom<float> key("Key", 1.0f);
    Skerrow::Globals::GlobalVariableInt rank({.name = "Rank", .customKey = "", .defaultValue = 1});
    FloatBoost::Register<AdditiveMarker>(0, level, std::make_shared<FormulaFloatList>());
    FloatBoost::Register<AdditiveMarker>(0, rank, std::make_shared<FormulaFloatList>());
    FloatBoost::Register<AdditiveMarker>(0, key, std::make_shared<SimpleFormulaFloat>(""));
    EXPECT_TRUE(FloatBoost::Registry<AdditiveMarker>::Boosts().empty());

    EXPECT_THROW(FloatBoost::Register<AdditiveMarker>(0, level, std::shared_ptr<FormulaFloatList>()),
                 hm::core::ArgumentNullException);
    EXPECT_THROW(FloatBoost::Register<AdditiveMarker>(0, key, std::shared_ptr<SimpleFormulaFloat>()),
                 hm::core::ArgumentNullException);
    EXPECT_TRUE(FloatBoost::Registry<AdditiveMarker>::Boosts().empty());
}

// The getter depends on the list of handles and on the amounts it actually read. Registering a
// boost for another row would rerun it, but a changed amount in another row does not.
TEST_F(FloatBoostTest, AGetterFollowsOnlyTheAmountsOfItsOwnRow) {
    Atom<std::int32_t> ownLevel("Own", 1);
    Atom<std::int32_t> otherLevel("Other", 1);
    auto list = std::make_shared<FormulaFloatList>(std::vector<std::string>{"n"});
    FloatBoost::Register<AdditiveMarker>(0, ownLevel, list);
    FloatBoost::Register<AdditiveMarker>(1, otherLevel, list);
    int recomputes = 0;
    Computed<float> getter = Getter(0, 0.0f, &recomputes);
    EXPECT_EQ(getter.Value(), 1.0f);
    otherLevel.SetValue(5);
    EXPECT_EQ(getter.Value(), 1.0f);
    EXPECT_EQ(recomputes, 1) << "the amount of row 1 was never read";
    ownLevel.SetValue(3);
    EXPECT_EQ(getter.Value(), 3.0f);
    EXPECT_EQ(recomputes, 2);
}

// ---- Cached evaluator ----

TEST_F(FloatBoostTest, CachedSumsKeepTheirRowsAndSeeLaterRegistrations) {
    FloatBoost cached = FloatBoost::Create<AdditiveMarker>();
    // Zero rows is a valid request: it leaves no row that can be read, although memory for 8 is
    // already there.
    cached.Calculate(0);
    EXPECT_EQ(cached.Count(), 0u);
    float value = 1.0f;
    EXPECT_THROW(cached.ApplyAdditive(0, value), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(cached.GetResultValue(0), hm::core::ArgumentOutOfRangeException);
    EXPECT_EQ(cached.Capacity(), 8u);

    // Registered after Create: the evaluator still sees them.
    Atom<std::int32_t> level("Rank", 1);
    FloatBoost::Register<AdditiveMarker>(3, level,
                                         std::make_shared<FormulaFloatList>(std::vector<std::string>{"2 * n"}));
    RegisterFixed(3, 0.5f);
    RegisterFixed(-1, 100.0f);  // ignored
    RegisterFixed(0, 4.0f);

    // Four rows are the least that cover the handle at row 3; a smaller first count would throw.
    cached.Calculate(4);
    level.SetValue(3);
    // Without the rows kept from the larger count, the handle at row 3 would be out of range here.
    // The recomputed sum is 2 * 3 + 0.5 = 6.5, so the new level was picked up.
    cached.Calculate(1);
    EXPECT_EQ(cached.Count(), 4u) << "a smaller count keeps the rows of the larger one";
    EXPECT_EQ(cached.GetResultValue(3), 6.5f) << "and recomputes them";
    EXPECT_EQ(cached.GetResultValue(0), 4.0f);
    EXPECT_EQ(cached.GetResultValue(1), 0.0f);
    value = 10.0f;
    cached.ApplyAdditive(3, value);
    EXPECT_EQ(value, 16.5f);
    value = 10.0f;
    // The sums are not bound to one use: the 4 that could be added to row 0 is applied here as 4
    // %, giving 10.4.
    cached.ApplyMultiplicativePercent(0, value);
    EXPECT_EQ(value, 10.4f);
    EXPECT_THROW(cached.ApplyAdditive(-1, value), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(cached.ApplyAdditive(4, value), hm::core::ArgumentOutOfRangeException);

    // Nine rows no longer fit into 8, so the capacity moves on to 16 while the count stays exactly
    // 9.
    cached.Calculate(9);
    EXPECT_EQ(cached.Count(), 9u);
    EXPECT_EQ(cached.Capacity(), 16u) << "capacity rounds up to a power of two";
}

TEST_F(FloatBoostTest, AHandlePastTheCountFailsTheCalculationAndLeavesTheSumsPartial) {
    // The order matters: the handle that is out of range for four rows stands between two handles
    // of row 0.
    RegisterFixed(0, 1.0f);
    RegisterFixed(5, 2.0f);
    RegisterFixed(0, 4.0f);
    FloatBoost cached = FloatBoost::Create<AdditiveMarker>();
    EXPECT_THROW(cached.Calculate(4), hm::core::ArgumentOutOfRangeException);
    // After the throw the sums remain readable but incomplete, so a caller that catches the error
    // must not use them before a calculation has succeeded.
    EXPECT_EQ(cached.GetResultValue(0), 1.0f) << "the handle after the failing one was not added";
    // Starts again from zero: 1 + 4 = 5. Adding on top of the partial sum would have given 6.
    cached.Calculate(6);
    EXPECT_EQ(cached.GetResultValue(0), 5.0f);
    EXPECT_EQ(cached.GetResultValue(5), 2.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Boosts

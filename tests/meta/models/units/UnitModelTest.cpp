/*
 * Checks that each getter of a unit model combines its row value with the boosts registered for
 * that row, and that the result stays within bounds and up to date. Boosts are kept in global
 * registries by marker type and row index, so tests that try several cases clear the registries in
 * between. Getters take part in reactive reads: a change in an atom used by a boost, or in a saved
 * flag, reaches computed values built on top of them. Further tests cover saved flags shared with
 * the row and the grouped views for effects, animations, sounds and attacks.
 */
#include "meta/models/units/UnitModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Units {
namespace {

using Boosts::BigDoubleBoost;
using Boosts::FloatBoost;
using namespace Components;
using Skerrow::Numeric::BigDouble;

// Registers a fixed boost. Calls for the same marker and row add up instead of replacing each
// other, which the damage examples rely on.
template <class TMarker>
void Boost(std::int32_t row, float amount) {
    FloatBoost::Register<TMarker>(row, [amount] { return amount; });
}

// The same for values kept as BigDouble, which have a registry of their own.
template <class TMarker>
void BigBoost(std::int32_t row, double amount) {
    BigDoubleBoost::Register<TMarker>(row, [amount] { return BigDouble(amount); });
}

class UnitModelTest : public testing::ModelTest {
protected:
    // Builds a table with a single row, so the unit is always at row 0, where the boosts of these
    // tests are registered. A row without a key is named "Zombie".
    UnitModel& One(UnitDef row) {
        row.key = row.key.empty() ? "Zombie" : row.key;
        return *BuildUnits({std::move(row)}).Values()[0];
    }
};

TEST_F(UnitModelTest, GetterExamples) {
    struct Case {
        const char* name;
        UnitDef row;
        std::function<void()> boosts;  // at row 0
        std::function<double(const UnitModel&)> read;
        double expected;
    };
    // Attack speed is stored as an interval but boosted as a rate: 2 s is 0.5 attacks per second,
    // and both +100 % and +0.5 make that 1 per second, so 1 s. Feature counts are cut toward zero
    // (4.7 gives 4, -0.5 gives 0), while auto-spawn counts round halves to the even neighbour (2.5
    // gives 2, 3.5 gives 4).
    const std::vector<Case> cases = {
        {"attack interval 2 s with +100 % attack speed", {.baseAttackSpeed = 2},
         [] { Boost<UnitAttackSpeedPercentBoostMarker>(0, 100); }, [](auto& m) { return m.AttackSpeed(); }, 1.0},
        {"attack interval 2 s with +0.5 attacks per second", {.baseAttackSpeed = 2},
         [] { Boost<UnitAttackSpeedAdditiveBoostMarker>(0, 0.5f); }, [](auto& m) { return m.AttackSpeed(); }, 1.0},
        {"feature count 3 + 1.7 truncates to 4", {.featureCount = 3},
         [] { Boost<UnitFeatureCountBoostMarker>(0, 1.7f); }, [](auto& m) { return m.FeatureCount(); }, 4},
        {"feature count 0 - 0.5 truncates toward zero", {.featureCount = 0},
         [] { Boost<UnitFeatureCountBoostMarker>(0, -0.5f); }, [](auto& m) { return m.FeatureCount(); }, 0},
        {"auto-spawn count 2.5 rounds to even 2", {.baseAutoSpawnCount = BigDouble(2.0)},
         [] { BigBoost<Core::Components::ZombieAutoSpawnCountAdditiveBoostComponent>(0, 0.5); },
         [](auto& m) { return m.AutoSpawnCount(); }, 2},
        {"auto-spawn count 3.5 rounds to even 4", {.baseAutoSpawnCount = BigDouble(3.5)}, [] {},
         [](auto& m) { return m.AutoSpawnCount(); }, 4},
        {"auto-spawn time 30 s + 15 s", {.baseAutoSpawnTime = BigDouble(30.0)},
         [] { BigBoost<Core::Components::ZombieAutoSpawnTimeAdditiveBoostComponent>(0, 15); },
         [](auto& m) { return m.AutoSpawnTime(); }, 45},
        {"damage 10 + 2 + 3 with +10 % and +20 %", {.baseDamage = 10},
         [] {
             // Additive boosts come first, then the percentages are summed and applied once: (10 +
             // 2 + 3) * 1.30 = 19.5. Applying them one after the other would give 15 * 1.1 * 1.2 =
             // 19.8.
             Boost<UnitDamageAdditiveBoostMarker>(0, 2);
             Boost<UnitDamageAdditiveBoostMarker>(0, 3);
             Boost<UnitDamagePercentBoostMarker>(0, 10);
             Boost<UnitDamagePercentBoostMarker>(0, 20);
         },
         [](auto& m) { return m.Damage(); }, 19.5},
        {"damage 10 + 5 with +20 % and +30 %", {.baseDamage = 10},
         [] {
             // The same rule with larger percentages: 15 * 1.5 = 22.5, where compounding would
             // give 23.4.
             Boost<UnitDamageAdditiveBoostMarker>(0, 5);
             Boost<UnitDamagePercentBoostMarker>(0, 20);
             Boost<UnitDamagePercentBoostMarker>(0, 30);
         },
         [](auto& m) { return m.Damage(); }, 22.5},
        {"critical probability is base plus sum", {.baseCritDamageProbability = 10},
         [] { Boost<UnitCriticalDamageProbabilityBoostMarker>(0, 15); },
         [](auto& m) { return m.CritDamageProbability(); }, 25},
        {"fire resist starts from the row", {.fireDamageResist = 40},
         [] { Boost<UnitFireAttackResistAdditiveBoostMarker>(0, 10); },
         [](auto& m) { return m.AttackResist().Fire(); }, 50},
        {"melee return is boost only", {}, [] { Boost<UnitMeleeAttackReturnAdditiveBoostMarker>(0, 0.3f); },
         [](auto& m) { return m.AttackReturn()[AttackType::Melee]; }, 0.3f},
    };
    for (const Case& c : cases) {
        // Clears the boosts of the previous case, which would otherwise add to this one because
        // the examples share row 0.
        Boosts::ResetBoostRegistriesForTests();
        c.boosts();
        // Getters return float, integer or BigDouble-based results; the case carries them as
        // double and compares as float, so that 0.3f and similar values match within float
        // precision.
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(One(c.row))), static_cast<float>(c.expected)) << c.name;
    }
}

TEST_F(UnitModelTest, WithoutBoostsEveryGetterIsItsRowValue) {
    const UnitModel& unit = One({.featureCount = 2, .featureRadius = 3, .featureValue = 4, .featureTime = 5,
                                 .baseFeatureProbability = 6, .baseHealth = 40, .initialShield = 7, .baseRegen = 1,
                                 .baseSpeed = 2, .visionRange = 10, .baseAttackRange = 1.5f, .baseAttackSpeed = 0.8f,
                                 .baseDamage = 8, .splashDamage = 3, .splashProbability = 20,
                                 .baseDeathDamage = 12, .fireDamageResist = 60, .freezeDamageResist = 30});
    EXPECT_EQ(unit.FeatureCount(), 2);
    EXPECT_EQ(unit.FeatureRadius(), 3);
    EXPECT_EQ(unit.FeatureValue(), 4);
    EXPECT_EQ(unit.FeatureTime(), 5);
    EXPECT_EQ(unit.FeatureProbability(), 6);
    EXPECT_EQ(unit.Health(), 40);
    EXPECT_EQ(unit.InitialShield(), 7);
    EXPECT_EQ(unit.Regen(), 1);
    EXPECT_EQ(unit.Speed(), 2);
    EXPECT_EQ(unit.VisionRange(), 10);
    EXPECT_EQ(unit.AttackRange(), 1.5f);
    // Compared with a tolerance because the interval goes through a rate and back: 0.8 s is 1.25
    // attacks per second, and inverting twice may not return the exact float.
    EXPECT_FLOAT_EQ(unit.AttackSpeed(), 0.8f);
    EXPECT_EQ(unit.Damage(), 8);
    EXPECT_EQ(unit.SplashDamage(), 3);
    EXPECT_EQ(unit.SplashProbability(), 20);
    EXPECT_EQ(unit.DeathDamage(), 12);
    EXPECT_EQ(unit.AttackResist().Fire(), 60);
    EXPECT_EQ(unit.AttackResist().Freeze(), 30);
    EXPECT_EQ(unit.AutoSpawnCount(), 0) << "a row with no auto-spawn count spawns nothing by itself";
    // Values for which this row sets nothing, so without boosts they have to be zero.
    for (float zero : {unit.RegenByHealthMultiplier(), unit.FireBuffDurationResist(), unit.NecromancerProbability(),
                       unit.AttackResist().Melee(), unit.AttackResist().Range(), unit.AttackResist().Explosion(),
                       unit.AttackResist().Poison(), unit.AttackReturn().Melee(), unit.AttackReturn().Range()})
        EXPECT_EQ(zero, 0.0f);
    EXPECT_EQ(unit.TakingExtraDamagePercent(), 0.0f);
    // The blood rate is the exception among the unset values: it defaults to 1, not 0.
    EXPECT_EQ(unit.BloodRate(), 1.0f);
    EXPECT_EQ(unit.PatrolsFirstTimeStay(), 0.0f);
    EXPECT_EQ(unit.RemainingAutoSpawnTime(), 0.0f);
    EXPECT_EQ(unit.RemainingAutoSpawnCount(), 0);
}

TEST_F(UnitModelTest, AReadFollowsLaterBoostsOfItsOwnRowOnly) {
    // Zombie is row 0 and Police row 1; the boosts below are registered by these indexes, not by
    // key.
    UnitsModel& units = BuildUnits({{.key = "Zombie", .baseDamage = 10}, {.key = "Police", .baseDamage = 6}});
    UnitModel& zombie = units.Get("Zombie");
    // Captured by value in the boost below. Copies of an atom share their state, so SetValue on
    // this one is seen inside the registered function.
    hm::reactive::Atom<float> rank("Rank", 1);
    EXPECT_EQ(zombie.Damage(), 10);
    FloatBoost::Register<UnitDamageAdditiveBoostMarker>(1, [] { return 100.0f; });
    EXPECT_EQ(zombie.Damage(), 10) << "a boost of another row changes nothing";
    FloatBoost::Register<UnitDamageAdditiveBoostMarker>(0, [rank] { return rank.Value() * 2; });
    // 10 + 1 * 2. The getter was read before this boost was registered, so the new registration
    // has to invalidate the earlier result.
    EXPECT_EQ(zombie.Damage(), 12);
    rank.SetValue(3);
    // 10 + 3 * 2: the atom is read inside the boost function, which makes the getter depend on it.
    EXPECT_EQ(zombie.Damage(), 16) << "a level change reaches the getter at once";
    // 6 + 100: the boost that Zombie ignored did arrive at its own row.
    EXPECT_EQ(units.Get("Police").Damage(), 106);

    // A screen's computed value follows the getter.
    hm::reactive::Computed<float> shown(hm::reactive::Lifetime(), [&] { return zombie.Damage() * 10; });
    // 16 * 10. This first read also ties the computed value to the atom behind the getter.
    EXPECT_EQ(shown.Value(), 160);
    rank.SetValue(0);
    // With rank 0 the damage is back to 10. The change passes through two levels, from atom to
    // getter to computed value.
    EXPECT_EQ(shown.Value(), 100);
}

// The interval is the inverse of a boosted rate, so a rate of zero, a negative one or a huge one
// has to end at one of the two bounds instead of giving infinity or a negative time.
TEST_F(UnitModelTest, AttackIntervalStaysFinite) {
    struct Case {
        const char* name;
        float baseAttackSpeed;
        float additive, percent;
        float expected;
    };
    // A base of 0 s counts as the fastest attack, even with a percent boost. A rate that boosts
    // bring down to 0 or less counts as the slowest: 1 / 2 - 0.5 = 0, and 1 * (1 - 2.5) = -1.5.
    const std::vector<Case> cases = {
        {"a base of 0 s attacks at the shortest interval", 0, 0, 0, UnitModel::kMinAttackInterval},
        {"a base of 0 s with a percent boost", 0, 0, 50, UnitModel::kMinAttackInterval},
        {"-100 % stops the rate: the longest interval", 1, 0, -100, UnitModel::kMaxAttackInterval},
        {"below -100 % is no negative interval", 1, 0, -250, UnitModel::kMaxAttackInterval},
        {"a huge rate is the shortest interval", 1, 1e30f, 0, UnitModel::kMinAttackInterval},
        {"a rate brought to 0 by an additive boost", 2, -0.5f, 0, UnitModel::kMaxAttackInterval},
        {"an interval beyond the bound is the longest", 1e38f, 0, 0, UnitModel::kMaxAttackInterval},
    };
    for (const Case& c : cases) {
        Boosts::ResetBoostRegistriesForTests();
        // Both boosts are registered in every case; an amount of 0 must leave the rate unchanged.
        Boost<UnitAttackSpeedAdditiveBoostMarker>(0, c.additive);
        Boost<UnitAttackSpeedPercentBoostMarker>(0, c.percent);
        const float interval = One({.baseAttackSpeed = c.baseAttackSpeed}).AttackSpeed();
        // Checked apart from the expected value, since two infinities would compare equal below if
        // a bound itself were infinite.
        EXPECT_TRUE(std::isfinite(interval)) << c.name;
        EXPECT_FLOAT_EQ(interval, c.expected) << c.name;
    }
}

// Converting a floating-point value outside the int32 range, or NaN, to an integer is undefined in
// C++, so the getters have to limit the value before they convert it.
TEST_F(UnitModelTest, CountsSaturateInsteadOfOverflowing) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    Boost<UnitFeatureCountBoostMarker>(0, 1e30f);
    // The sum is about 1e30, far beyond the range, and has to stop at the largest int32 instead of
    // wrapping to a negative count.
    EXPECT_EQ(One({.featureCount = kMax}).FeatureCount(), kMax);
    Boosts::ResetBoostRegistriesForTests();
    Boost<UnitFeatureCountBoostMarker>(0, -1e30f);
    EXPECT_EQ(One({}).FeatureCount(), kMin);
    Boosts::ResetBoostRegistriesForTests();
    // NaN has no nearest bound, so the count falls back to 0.
    Boost<UnitFeatureCountBoostMarker>(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(One({}).FeatureCount(), 0);
    // The NaN boost is still registered, but it belongs to the feature count marker, which the
    // auto-spawn count doesn't read.
    EXPECT_EQ(One({.baseAutoSpawnCount = BigDouble::Parse("1E+40")}).AutoSpawnCount(), kMax);
    EXPECT_EQ(One({.baseAutoSpawnCount = BigDouble::Parse("-1E+40")}).AutoSpawnCount(), kMin);
}

TEST_F(UnitModelTest, SavedFlagsAreSharedWithTheRowAndReachTheSavedGame) {
    const std::string prefix = "SKERROW__GLOBALS_VARIABLES_";
    // Written before the variable below is created, so that its value comes from the saved game
    // and not from the default false.
    Brindlewick::Modules::SaveGame::GameSaver::SetString(prefix + "Units.Zombie.revealed", "True");
    auto revealed = std::make_shared<Skerrow::SavedVariableBool>("Units.Zombie.revealed", false);
    auto inStats = std::make_shared<Skerrow::SavedVariableBool>("Units.Zombie.canShowInStats", false);
    // The row shares ownership of the variables with this test, so the model and the test work on
    // the same objects.
    UnitModel& zombie = One({.revealed = revealed, .canShowInStats = inStats});
    EXPECT_TRUE(zombie.Revealed()) << "loaded from the saved game";
    EXPECT_FALSE(zombie.CanShowInStats());

    hm::reactive::Computed<bool> listed(hm::reactive::Lifetime(), [&] { return zombie.CanShowInStats(); });
    // This first read makes the computed value depend on the flag, so the change below has
    // something to invalidate.
    EXPECT_FALSE(listed.Value());
    zombie.SetCanShowInStats(true);
    EXPECT_TRUE(listed.Value()) << "a reactive read";
    // The setter writes to the row's variable and not to a copy in the model.
    EXPECT_TRUE(inStats->Value()) << "the row's variable itself";
    // Save puts the value into the saved game under the prefix plus the variable's name, as the
    // text "True".
    inStats->Save();
    EXPECT_EQ(Brindlewick::Modules::SaveGame::GameSaver::GetString(prefix + "Units.Zombie.canShowInStats"), "True");

    // A row without saved variables reads as false. Setting a flag there does nothing except log
    // an error with the unit's key and the field's name.
    UnitModel& unsaved = One({.key = "Police"});
    EXPECT_FALSE(unsaved.Revealed());
    unsaved.SetRevealed(true);
    EXPECT_FALSE(unsaved.Revealed());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[UnitModel] Unit 'Police' has no saved 'revealed' variable in its row; the value is "
                              "not kept"));
}

TEST_F(UnitModelTest, ViewsReadTheRowAndStayTheSameObjects) {
    UnitModel& unit = One({.spawnEffectPrefab = "effects/Rise", .useAttackEffectScale = true,
                           .attackEffectPrefab = "effects/Claw", .walkAnimation = "Shamble",
                           .attackAnimation = "Bite", .attackSound = "sounds/bite", .dieSound = "sounds/groan"});
    // Comparing addresses shows that the views are not rebuilt on each call, so callers may hold
    // on to the reference while the unit lives.
    EXPECT_EQ(&unit.Effects(), &unit.Effects());
    EXPECT_EQ(&unit.AttackResist(), &unit.AttackResist());
    EXPECT_EQ(unit.Effects().Spawn(), "effects/Rise");
    EXPECT_EQ(unit.Effects().Attack(), "effects/Claw");
    EXPECT_TRUE(unit.Effects().UseAttackEffectScale());
    EXPECT_EQ(unit.Animations().Walk(), "Shamble");
    EXPECT_EQ(unit.Animations().Attack(), "Bite");
    // An animation the row doesn't set comes back empty; no other animation stands in for it.
    EXPECT_TRUE(unit.Animations().Spawn().empty());
    EXPECT_EQ(unit.Sounds().Attack(), "sounds/bite");
    EXPECT_EQ(unit.Sounds().Die(), "sounds/groan");
    // Only melee and range have return boosts. Both grow by 1 on each pass, yet the other attack
    // types, Unknown included, have to stay at 0.
    for (AttackType other : {AttackType::Fire, AttackType::Poison, AttackType::Explosion, AttackType::Freeze,
                             AttackType::DamageBack, AttackType::Unknown}) {
        Boost<UnitMeleeAttackReturnAdditiveBoostMarker>(0, 1);
        Boost<UnitRangeAttackReturnAdditiveBoostMarker>(0, 1);
        EXPECT_EQ(unit.AttackReturn()[other], 0.0f);
    }
    // Six passes added 1 each, which also shows that the view reads current boosts and not those
    // from when it was first used.
    EXPECT_EQ(unit.AttackReturn()[AttackType::Range], 6.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Units

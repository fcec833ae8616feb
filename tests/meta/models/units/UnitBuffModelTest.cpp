/*
 * Checks the getters of buff models, first with nothing but row values and then with boosts
 * registered on a row. Boosts live in global registries and are keyed by marker type and row
 * index, so a model finds its own through its position in the table. The fixture owns the table
 * and the model, and a new Build replaces both.
 */
#include "meta/models/units/UnitBuffModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Units {
namespace {

using Boosts::FloatBoost;
using namespace Components;

class UnitBuffs : public testing::ModelTest {
protected:
    // Replaces the previous table and model, so references obtained from an earlier Build must not
    // be used after this call.
    UnitBuffsModel& Build(std::vector<UnitBuffDef> rows) {
        table_ = testing::TableOf<UnitBuffDataTable>("UnitBuffs", std::move(rows));
        buffs_ = ModelOf<UnitBuffsModel>(*table_, "UnitBuffs");
        buffs_->Initialize();
        return *buffs_;
    }
    template <class TMarker>
    static void Boost(std::int32_t row, float amount) {
        // The amount is captured by value, because the registry calls the function later, when a
        // getter is read.
        FloatBoost::Register<TMarker>(row, [amount] { return amount; });
    }

    // Declared before buffs_ so that it is destroyed after the model that reads it.
    std::unique_ptr<UnitBuffDataTable> table_;
    std::unique_ptr<UnitBuffsModel> buffs_;
};

TEST_F(UnitBuffs, WithoutBoostsCurrentValuesAreTheRow) {
    const UnitBuffModel& fire =
        *Build({{.key = "Fire", .attackType = AttackType::Fire, .baseDamagePerSecond = 4, .baseDamageFrequency = 500,
                 .baseHealPerSecond = 1, .baseHealFrequency = 250, .baseUnitSpeedPercent = -20,
                 .baseUnitAttackSpeedPercent = -10, .baseUnitDamagePercent = 5, .baseUnitHealthPercent = 15,
                 .baseVampireHeal = 3, .baseHealPercentOnBuffAdded = 2,
                 .baseBonesForDeath = Skerrow::Numeric::BigDouble(7.0), .baseAllResists = 9,
                 .baseTakingExtraDamagePercent = 11, .baseBloodRate = 1.5f, .enableStacking = true,
                 .buffFeature = "Stun"}})
             .Values()[0];
    EXPECT_EQ(fire.CurrentDamagePerSecond(), 4);
    EXPECT_EQ(fire.CurrentDamageFrequency(), 500);
    EXPECT_EQ(fire.CurrentHealPerSecond(), 1);
    EXPECT_EQ(fire.CurrentHealFrequency(), 250);
    EXPECT_EQ(fire.CurrentUnitSpeedPercent(), -20);
    EXPECT_EQ(fire.CurrentUnitAttackSpeedPercent(), -10);
    EXPECT_EQ(fire.CurrentUnitDamagePercent(), 5);
    EXPECT_EQ(fire.CurrentUnitHealthPercent(), 15);
    EXPECT_EQ(fire.CurrentVampireHeal(), 3);
    EXPECT_EQ(fire.CurrentHealPercentOnBuffAdded(), 2);
    EXPECT_EQ(fire.CurrentBonesForDeath(), Skerrow::Numeric::BigDouble(7.0));
    EXPECT_EQ(fire.CurrentAllResists(), 9);
    EXPECT_EQ(fire.CurrentTakingExtraDamagePercent(), 11);
    EXPECT_EQ(fire.BloodRate(), 1.5f);
    // Two getters for one value; the boost test below checks that they stay equal when it changes.
    EXPECT_EQ(fire.CurrentBloodRate(), fire.BloodRate());
    EXPECT_TRUE(fire.EnableStacking());
    EXPECT_EQ(fire.MaxStacking(), 0) << "with stacking, 0 means no limit";
    EXPECT_EQ(fire.BuffFeature(), "Stun");
    EXPECT_EQ(fire.AttackType(), AttackType::Fire);
}

TEST_F(UnitBuffs, BoostExamples) {
    struct Case {
        const char* name;
        std::function<void()> boosts;  // row 1 is "Zombie_Frozen"
        std::function<float(const UnitBuffModel&)> read;
        float expected;
    };
    // Additive boosts add to the base: 500 + 100 = 600. Percent boosts scale it and keep its sign:
    // -20 * 1.5 = -30, a stronger slowdown. The blood rate case sums both getters: (1 + 0.5) * 2 =
    // 3.
    const std::vector<Case> cases = {
        {"frequency 500 ms + 100 ms", [] { Boost<UnitBuffDamageFrequencyAdditiveBoostMarker>(1, 100); },
         [](auto& b) { return b.CurrentDamageFrequency(); }, 600},
        {"speed change -20 with +50 %", [] { Boost<UnitBuffUnitSpeedPercentBoostMarker>(1, 50); },
         [](auto& b) { return b.CurrentUnitSpeedPercent(); }, -30},
        {"blood rate and its twin follow one marker", [] { Boost<UnitBuffBloodRateAdditiveBoostMarker>(1, 0.5f); },
         [](auto& b) { return b.BloodRate() + b.CurrentBloodRate(); }, 3},
        {"a boost at another buff changes nothing", [] { Boost<UnitBuffUnitSpeedPercentBoostMarker>(0, 50); },
         [](auto& b) { return b.CurrentUnitSpeedPercent(); }, -20},
    };
    for (const Case& c : cases) {
        // The registries are global and boosts add up, so without this the +50 % of one case would
        // still be there in a later one.
        Boosts::ResetBoostRegistriesForTests();
        // "Bonus" fills row 0, which puts the tested buff at row 1 and lets the last case boost a
        // neighbour.
        UnitBuffsModel& buffs = Build({{.key = "Bonus"},
                                       {.key = "Zombie_Frozen", .baseDamageFrequency = 500,
                                        .baseUnitSpeedPercent = -20, .baseBloodRate = 1}});
        (void)buffs.Get("Zombie_Frozen").CurrentUnitSpeedPercent();  // read once before the boost arrives
        // The speed getter has already been read once, so the speed case also proves that a value
        // read earlier picks up a boost registered later.
        c.boosts();
        EXPECT_FLOAT_EQ(c.read(buffs.Get("Zombie_Frozen")), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Units

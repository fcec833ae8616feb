#pragma once
// The real UnitsModel with its boosted getters, shared by the steady-frame allocation test and the
// unit model benchmark: 100 unit rows, 20 level-driven writers at every row of the 16 markers the
// battle's getters read. Once every getter has been computed, a frame of warm reads allocates
// nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/reactive/Atom.h"

namespace hm::test::frames {

namespace unit_model {
using namespace BWK::Hollowmere::ECS::Code;
using namespace BWK::Hollowmere::ECS::Code::Units::Components;
using Boosts::FloatBoost;
using Brindlewick::QVF::FormulaFloatList;
using hm::reactive::Atom;
using Units::UnitDef;
using Units::UnitModel;

constexpr int kRows = 100;
constexpr int kWriters = 20;

// Every writer registers a level-driven boost at every row of each marker.
template <class... TMarkers>
void RegisterEverywhere(const std::vector<Atom<std::int32_t>>& levels, const std::shared_ptr<FormulaFloatList>& list) {
    for (const auto& level : levels)
        for (int row = 0; row < kRows; ++row) (FloatBoost::Register<TMarkers>(row, level, list), ...);
}

// 100 unit rows; 20 writers (upgrade ranks) at every row of the 16 markers the battle's getters read.
struct UnitModelFrame {
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Units::UnitDataTable table;
    std::unique_ptr<Units::UnitsModel> units;
    std::vector<Atom<std::int32_t>> levels;

    UnitModelFrame() {
        Boosts::ResetBoostRegistriesForTests();
        for (int row = 0; row < kRows; ++row) {
            table.MutableItems().push_back(UnitDef{.key = "Unit" + std::to_string(row),
                                                   .baseHealth = 40,
                                                   .baseSpeed = 2,
                                                   .visionRange = 10,
                                                   .baseAttackRange = 1.2f,
                                                   .baseAttackSpeed = 1,
                                                   .baseDamage = 8,
                                                   .fireDamageResist = 10});
        }
        units = std::make_unique<Units::UnitsModel>(Models::TableProperty<Units::UnitDataTable>(&table, &variant, {}));
        units->SetName("Units");
        units->Initialize();
        for (int w = 0; w < kWriters; ++w) levels.emplace_back("Rank" + std::to_string(w), 1);
        const auto add = std::make_shared<FormulaFloatList>(std::vector<std::string>{"n * 0.5"});
        const auto pct = std::make_shared<FormulaFloatList>(std::vector<std::string>{"n * 2"});
        RegisterEverywhere<UnitDamageAdditiveBoostMarker, UnitSpeedAdditiveBoostMarker,
                           UnitAttackSpeedAdditiveBoostMarker, UnitAttackRangeAdditiveBoostMarker,
                           UnitVisionRangeAdditiveBoostMarker, UnitMeleeAttackResistAdditiveBoostMarker,
                           UnitRangeAttackResistAdditiveBoostMarker, UnitExplosionAttackResistAdditiveBoostMarker,
                           UnitFireAttackResistAdditiveBoostMarker, UnitPoisonAttackResistAdditiveBoostMarker,
                           UnitFreezeAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitDamagePercentBoostMarker, UnitSpeedPercentBoostMarker, UnitAttackSpeedPercentBoostMarker,
                           UnitAttackRangePercentBoostMarker>(levels, pct);
        (void)WarmFrame();  // every getter computed once
    }
    ~UnitModelFrame() {
        units.reset();
        Boosts::ResetBoostRegistriesForTests();
    }
    UnitModelFrame(const UnitModelFrame&) = delete;
    UnitModelFrame& operator=(const UnitModelFrame&) = delete;

    // A battle frame's warm reads: every getter of all unit types, summed.
    float WarmFrame() const {
        float sum = 0;
        for (const UnitModel* unit : units->Values()) sum += BattleGetters(*unit);
        return sum;
    }

    // The 11 getters the battle's parameter system reads for every unit type each frame.
    static float BattleGetters(const UnitModel& unit) {
        const UnitModel::UnitAttackResist& resist = unit.AttackResist();
        return unit.Damage() + unit.Speed() + unit.AttackSpeed() + unit.AttackRange() + unit.VisionRange() +
               resist.Melee() + resist.Range() + resist.Explosion() + resist.Fire() + resist.Poison() + resist.Freeze();
    }
};

}  // namespace unit_model

using unit_model::UnitModelFrame;

}  // namespace hm::test::frames

#pragma once
// The real UnitsModel with its boosted getters, shared by the steady-frame allocation test and the
// unit model benchmark: 100 unit rows under the battle's boost writers (BoostsFrame.h). Once every getter has been
// computed, a frame of warm reads allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "meta/models/units/UnitsModel.h"
#include "tests/allocations/BoostsFrame.h"

namespace hm::test::frames {

namespace unit_model {
using namespace BWK::Hollowmere::ECS::Code;
using boosted::BattleBoostWriters;
using boosted::kRows;
using Units::UnitDef;
using Units::UnitModel;

// 100 unit rows under the battle's boost writers.
struct UnitModelFrame : BattleBoostWriters {
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Units::UnitDataTable table;
    std::unique_ptr<Units::UnitsModel> units;

    UnitModelFrame() {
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
        (void)WarmFrame();  // every getter computed once
    }
    ~UnitModelFrame() { units.reset(); }  // before the writers' registries are reset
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

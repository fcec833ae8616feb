#pragma once
// The model of one buff: its row and its current values, the row's base values raised by the
// boosts registered at the buff's row index (additive, then percent where a percent marker
// exists). Computed and cached like the unit model's getters (UnitModel.h); the buff
// bookkeeping reads them every frame.
//
//   CurrentDamagePerSecond / CurrentHealPerSecond / CurrentUnitSpeedPercent /
//   CurrentUnitDamagePercent / CurrentUnitHealthPercent / CurrentUnitAttackSpeedPercent /
//   CurrentDamageFrequency / CurrentHealFrequency       + additive, then percent marker
//   CurrentVampireHeal / BloodRate (= CurrentBloodRate) / CurrentAllResists /
//   CurrentTakingExtraDamagePercent / CurrentHealPercentOnBuffAdded   + additive marker
//   CurrentBonesForDeath                                + big additive marker
//
// Percent fields are boosted by percents of percents: -20 with +50 % gives -30.

#include <cstdint>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/models/BaseModel.h"
#include "meta/models/ModelProperty.h"
#include "meta/models/VariantTableModel.h"
#include "meta/models/units/UnitBuffDef.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitBuffModel final : public Models::BaseModel {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Units.UnitBuffModel";

    UnitBuffModel(hm::reactive::Lifetime lifetime, const UnitBuffDef& row, std::int32_t index)
        : BaseModel(std::move(lifetime), row.key, index), def_(row) {}

    const UnitBuffDef& Def() const { return def_; }

    // ---- Boosted (computed) ----
    float CurrentDamagePerSecond() const;
    float CurrentHealPerSecond() const;
    float CurrentUnitSpeedPercent() const;
    float CurrentUnitDamagePercent() const;
    float CurrentUnitHealthPercent() const;
    float CurrentUnitAttackSpeedPercent() const;
    float CurrentDamageFrequency() const;  // milliseconds
    float CurrentHealFrequency() const;    // milliseconds
    float CurrentVampireHeal() const;
    float BloodRate() const;
    float CurrentAllResists() const;
    float CurrentTakingExtraDamagePercent() const;
    float CurrentBloodRate() const;
    float CurrentHealPercentOnBuffAdded() const;
    BigDouble CurrentBonesForDeath() const;

    // ---- Row fields ----
    Units::AttackType AttackType() const { return def_.attackType; }
    bool IsInfinity() const { return def_.isInfinity; }
    bool EnableStacking() const { return def_.enableStacking; }
    std::int32_t MaxStacking() const { return def_.maxStacking; }
    const std::string& BuffFeature() const { return def_.buffFeature; }
    float BaseDamageFrequency() const { return def_.baseDamageFrequency; }
    float BaseHealFrequency() const { return def_.baseHealFrequency; }
    float BaseDamagePerSecond() const { return def_.baseDamagePerSecond; }
    float BaseHealPerSecond() const { return def_.baseHealPerSecond; }
    float BaseUnitDamagePercent() const { return def_.baseUnitDamagePercent; }
    float BaseUnitHealthPercent() const { return def_.baseUnitHealthPercent; }
    float BaseUnitSpeedPercent() const { return def_.baseUnitSpeedPercent; }
    float BaseUnitAttackSpeedPercent() const { return def_.baseUnitAttackSpeedPercent; }

private:
    const UnitBuffDef def_;
    Models::ModelProperty<float> damagePerSecond_, healPerSecond_, unitSpeedPercent_, unitDamagePercent_;
    Models::ModelProperty<float> unitHealthPercent_, unitAttackSpeedPercent_, damageFrequency_, healFrequency_;
    Models::ModelProperty<float> vampireHeal_, bloodRate_, allResists_, takingExtraDamagePercent_;
    Models::ModelProperty<float> currentBloodRate_, healPercentOnBuffAdded_;
    Models::ModelProperty<BigDouble> bonesForDeath_;
};

// The buff table model; `Values()[i]` is the buff of index i.
//
//   assets/models/UnitBuffs.json:
//   {"type": "UnitBuffsModel", "dataTable": {"defaultValue": "tables/UnitBuffs", "variant": "globals/AbVariant"}}
class UnitBuffsModel final : public Models::VariantTableModel<UnitBuffDataTable, UnitBuffModel> {
public:
    using VariantTableModel::VariantTableModel;
};

}  // namespace BWK::Hollowmere::ECS::Code::Units

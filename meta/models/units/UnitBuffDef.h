#pragma once
// The buff row: one kind of timed effect on a battle unit (assets/tables/UnitBuffs.json, type
// "UnitBuffDataTable"). Unit rows, events and upgrades name buffs by `key`; the battle indexes
// them by the model's row index, not by `index`.

#include <cstdint>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/units/AttackType.h"

namespace BWK::Hollowmere::ECS::Code::Units {

struct UnitBuffDef {
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string key{};
    std::int32_t index = 0;                         // carried with the row; read by nothing
    AttackType attackType = AttackType::Unknown;    // kind of the damage over time
    float baseDamagePerSecond = 0.0f;
    float baseDamageFrequency = 0.0f;               // milliseconds between ticks; 0 for none
    float baseHealPerSecond = 0.0f;
    float baseHealFrequency = 0.0f;                 // milliseconds between ticks; 0 for none
    float baseUnitSpeedPercent = 0.0f;              // percent change while the buff lasts
    float baseUnitAttackSpeedPercent = 0.0f;        // percent
    float baseUnitDamagePercent = 0.0f;             // percent
    float baseUnitHealthPercent = 0.0f;             // percent, applied when added
    float baseVampireHeal = 0.0f;                   // health; the row "Zombie_Vampire" is the one used
    float baseHealPercentOnBuffAdded = 0.0f;        // percent of maximum health per add
    BigDouble baseBonesForDeath = BigDouble::Zero;  // bones a "Bones" buff puts on its unit
    float baseAllResists = 0.0f;                    // added to every resist, percent
    float baseTakingExtraDamagePercent = 0.0f;      // percent
    float baseBloodRate = 0.0f;
    bool enableStacking = false;
    std::int32_t maxStacking = 0;  // with stacking: most instances; 0 for no limit
    bool isInfinity = false;       // never expires
    std::string buffFeature{};     // "Stun", "Mass_Infection", "Invulnerability", "Vampire", "Bloody_Mark", "Bones"

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = UnitBuffDef;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("attackType", &D::attackType),
                          TabrelField("baseDamagePerSecond", &D::baseDamagePerSecond),
                          TabrelField("baseDamageFrequency", &D::baseDamageFrequency),
                          TabrelField("baseHealPerSecond", &D::baseHealPerSecond),
                          TabrelField("baseHealFrequency", &D::baseHealFrequency),
                          TabrelField("baseUnitSpeedPercent", &D::baseUnitSpeedPercent),
                          TabrelField("baseUnitAttackSpeedPercent", &D::baseUnitAttackSpeedPercent),
                          TabrelField("baseUnitDamagePercent", &D::baseUnitDamagePercent),
                          TabrelField("baseUnitHealthPercent", &D::baseUnitHealthPercent),
                          TabrelField("baseVampireHeal", &D::baseVampireHeal),
                          TabrelField("baseHealPercentOnBuffAdded", &D::baseHealPercentOnBuffAdded),
                          TabrelField("baseBonesForDeath", &D::baseBonesForDeath),
                          TabrelField("baseAllResists", &D::baseAllResists),
                          TabrelField("baseTakingExtraDamagePercent", &D::baseTakingExtraDamagePercent),
                          TabrelField("baseBloodRate", &D::baseBloodRate),
                          TabrelField("enableStacking", &D::enableStacking),
                          TabrelField("maxStacking", &D::maxStacking),
                          TabrelField("isInfinity", &D::isInfinity),
                          TabrelField("buffFeature", &D::buffFeature)};
    }
};

class UnitBuffDataTable final : public Models::KeyedTabrelTable<UnitBuffDef, UnitBuffDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Units

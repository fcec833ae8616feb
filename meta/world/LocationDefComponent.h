#pragma once
// A location row (assets/tables/Locations.json, type "LocationDataTable"): one place the player
// fights in, the campaign "Location" or an event location, with its per-level lists, the level
// boosts of the human units, the keys of its four currencies and the variable holding its level.
//
// The level index L is `currentIndex`'s value: 0 for the first level (shown as L + 1). Per-level
// lists are read by one rule each:
//   clamped (below 0: first entry, past the end: last):  scenes, controlRoots, brainMultipliers
//   zero outside the list (no limit, no extra time, no boss):  timeLimitSeconds,
//       timeExtraSeconds, timeExtraGemsSeconds, hasBoss
//   cyclic (L mod count):  drops, dropPrefabs
// A clamped list with no entry throws; the zero-rule accessors and TryGetDrop never do.
//
// Rows become entities when the logic scene starts (LocationDefInitializer.h); systems find one
// by key through LookupFilter<LocationDefComponent> (usually with the current location's key).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Locations {

enum class LocationType : std::int32_t { Location = 1 };

struct LocationDefComponent {
    using FormulaList = std::shared_ptr<Brindlewick::QVF::FormulaFloatList>;

    static constexpr std::int32_t kTimeExtraGemsPrice = 10;         // gems
    static constexpr std::int32_t kZombieLimitExtraGemsPrice = 10;  // gems

    std::string key{};                                 // "Location" is the campaign
    std::int32_t index = 0;                            // the row's position in the table; written by the initializer
    std::vector<std::string> scenes{};                 // per level: the scene to load (clamped)
    std::vector<std::string> controlRoots{};           // per level: the battlefield's root object (clamped)
    std::vector<std::int32_t> timeLimitSeconds{};      // per level; 0 for no limit
    std::vector<std::int32_t> timeExtraSeconds{};      // per level: added after a rewarded advert
    std::vector<std::int32_t> timeExtraGemsSeconds{};  // per level: added for gems
    std::vector<std::string> drops{};                  // per level, cyclic: a drop row's key; empty for none
    std::vector<std::string> newEnemyTypes{};          // per level: unit keys first met, comma-separated
    std::vector<std::string> dropPrefabs{};            // per level, cyclic: the level map's decoration
    std::vector<bool> hasBoss{};
    std::vector<float> brainMultipliers{};  // per level (clamped)
    LocationType locationType = LocationType::Location;
    // Level-driven additive boosts of the human units (0 while L is 0 or less).
    FormulaList boostUnitCivilianDamage{}, boostUnitCivilianHealth{};
    FormulaList boostUnitTorchbearerDamage{}, boostUnitTorchbearerHealth{};
    FormulaList boostUnitBomberDamage{}, boostUnitBomberHealth{}, boostUnitBomberDeathDamage{};
    FormulaList boostUnitShotgunnerDamage{}, boostUnitShotgunnerHealth{};
    FormulaList boostUnitPoliceDamage{}, boostUnitPoliceHealth{};
    FormulaList boostUnitArmyDamage{}, boostUnitArmyHealth{};
    FormulaList boostUnitDoorHealth{};
    FormulaList boostUnitSpikedDoorHealth{};
    FormulaList boostUnitExplodingBarrelDeathDamage{};
    FormulaList boostUnitFootballDamage{}, boostUnitFootballHealth{};
    FormulaList boostUnitSniperDamage{}, boostUnitSniperHealth{};
    FormulaList boostUnitFlamethrowerDamage{}, boostUnitFlamethrowerHealth{};
    FormulaList boostUnitFireTurretGunDamage{};
    FormulaList boostUnitFireTurretGeneratorHealth{};
    FormulaList boostUnitTurretGunDamage{};
    FormulaList boostUnitTurretGeneratorHealth{};
    FormulaList boostUnitVipPersonHealth{};
    // The keys of this location's currency rows.
    std::string bloodKey{};
    std::string brainsKey{};
    std::string bonesKey{};
    std::string energyKey{};
    Skerrow::Globals::GlobalVariableInt* currentIndex = nullptr;  // the level index L; required

    // ---- Accessors (L read reactively from currentIndex) ----
    std::int32_t Level() const;
    const std::string& GetControlRootName() const;
    const std::string& GetSceneName() const;
    std::int32_t GetTimeLimitSeconds() const;
    std::int32_t GetTimeExtraFreeSeconds() const;
    std::int32_t GetTimeExtraGemsSeconds() const;
    std::int32_t GetTimeExtraGemsPrice() const { return kTimeExtraGemsPrice; }
    std::int32_t GetZombieLimitExtraGemsPrice() const { return kZombieLimitExtraGemsPrice; }
    float GetBrainsMultiplier() const;
    // count 0: `dropKey` empty, false. Else `dropKey` = drops[L mod count] (a negative L counts
    // from the end), true unless that entry is empty.
    bool TryGetDrop(std::string& dropKey) const;
    bool IsBoss() const;

    // The 27 boost lists in field order, with the unit each raises and what of it.
    enum class BoostKind { Damage, Health, DeathDamage };
    struct BoostField {
        FormulaList LocationDefComponent::*list;
        std::string_view unit;
        BoostKind kind;
    };
    static const std::array<BoostField, 27>& BoostFields();

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = LocationDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("scenes", &D::scenes),
                          TabrelField("controlRoots", &D::controlRoots),
                          TabrelField("timeLimitSeconds", &D::timeLimitSeconds),
                          TabrelField("timeExtraSeconds", &D::timeExtraSeconds),
                          TabrelField("timeExtraGemsSeconds", &D::timeExtraGemsSeconds),
                          TabrelField("drops", &D::drops),
                          TabrelField("newEnemyTypes", &D::newEnemyTypes),
                          TabrelField("dropPrefabs", &D::dropPrefabs),
                          TabrelField("hasBoss", &D::hasBoss),
                          TabrelField("brainMultipliers", &D::brainMultipliers),
                          TabrelField("locationType", &D::locationType),
                          TabrelField("boostUnitCivilianDamage", &D::boostUnitCivilianDamage),
                          TabrelField("boostUnitCivilianHealth", &D::boostUnitCivilianHealth),
                          TabrelField("boostUnitTorchbearerDamage", &D::boostUnitTorchbearerDamage),
                          TabrelField("boostUnitTorchbearerHealth", &D::boostUnitTorchbearerHealth),
                          TabrelField("boostUnitBomberDamage", &D::boostUnitBomberDamage),
                          TabrelField("boostUnitBomberHealth", &D::boostUnitBomberHealth),
                          TabrelField("boostUnitBomberDeathDamage", &D::boostUnitBomberDeathDamage),
                          TabrelField("boostUnitShotgunnerDamage", &D::boostUnitShotgunnerDamage),
                          TabrelField("boostUnitShotgunnerHealth", &D::boostUnitShotgunnerHealth),
                          TabrelField("boostUnitPoliceDamage", &D::boostUnitPoliceDamage),
                          TabrelField("boostUnitPoliceHealth", &D::boostUnitPoliceHealth),
                          TabrelField("boostUnitArmyDamage", &D::boostUnitArmyDamage),
                          TabrelField("boostUnitArmyHealth", &D::boostUnitArmyHealth),
                          TabrelField("boostUnitDoorHealth", &D::boostUnitDoorHealth),
                          TabrelField("boostUnitSpikedDoorHealth", &D::boostUnitSpikedDoorHealth),
                          TabrelField("boostUnitExplodingBarrelDeathDamage", &D::boostUnitExplodingBarrelDeathDamage),
                          TabrelField("boostUnitFootballDamage", &D::boostUnitFootballDamage),
                          TabrelField("boostUnitFootballHealth", &D::boostUnitFootballHealth),
                          TabrelField("boostUnitSniperDamage", &D::boostUnitSniperDamage),
                          TabrelField("boostUnitSniperHealth", &D::boostUnitSniperHealth),
                          TabrelField("boostUnitFlamethrowerDamage", &D::boostUnitFlamethrowerDamage),
                          TabrelField("boostUnitFlamethrowerHealth", &D::boostUnitFlamethrowerHealth),
                          TabrelField("boostUnitFireTurretGunDamage", &D::boostUnitFireTurretGunDamage),
                          TabrelField("boostUnitFireTurretGeneratorHealth", &D::boostUnitFireTurretGeneratorHealth),
                          TabrelField("boostUnitTurretGunDamage", &D::boostUnitTurretGunDamage),
                          TabrelField("boostUnitTurretGeneratorHealth", &D::boostUnitTurretGeneratorHealth),
                          TabrelField("boostUnitVipPersonHealth", &D::boostUnitVipPersonHealth),
                          TabrelField("bloodKey", &D::bloodKey),
                          TabrelField("brainsKey", &D::brainsKey),
                          TabrelField("bonesKey", &D::bonesKey),
                          TabrelField("energyKey", &D::energyKey),
                          TabrelField("currentIndex", &D::currentIndex)};
    }
};

class LocationDataTable final : public Models::KeyedTabrelTable<LocationDefComponent, LocationDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Locations

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Locations::LocationType> {
    static constexpr std::array<std::pair<std::string_view, BWK::Hollowmere::ECS::Code::Locations::LocationType>, 1>
        values{{{"Location", BWK::Hollowmere::ECS::Code::Locations::LocationType::Location}}};
};

}  // namespace Skerrow::TabrelEditorV2

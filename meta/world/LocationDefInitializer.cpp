/*
 * Prepares each location row for play by storing its table position and tying its boost lists to
 * unit indices. ReadFields supplies the table and the unit model, which must be set before
 * SetupDataComponent runs. RegisterBoosts then works in two passes, first resolving every boosted
 * unit to its index, then walking the component's BoostFields table and registering each list that
 * is present. It is static and takes the model as an argument, so it can run without an
 * initializer object.
 */
#include "meta/world/LocationDefInitializer.h"

#include <array>

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Locations {

namespace {

using Boosts::FloatBoost;
using namespace Units::Components;

// The order in which the boosted units are looked up.
constexpr std::array<const char*, 17> kBoostedUnits = {"Civilian",
                                                       "Torchbearer",
                                                       "Bomber",
                                                       "Shotgunner",
                                                       "Police",
                                                       "Army",
                                                       "Door",
                                                       "Spiked_Door",
                                                       "Exploding_Barrel",
                                                       "Football",
                                                       "Sniper",
                                                       "Flamethrower",
                                                       "Fire_Turret_Generator",
                                                       "Fire_Turret_Gun",
                                                       "Turret_Generator",
                                                       "Turret_Gun",
                                                       "Vip_Person"};

}  // namespace

void LocationDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    locationDataTable_ = Models::ReadTableProperty<LocationDataTable>(reader, "locationDataTable");
    units_ = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    // Reports the missing model while the asset is being read, before any row needs it.
    if (units_ == nullptr) reader.Fail("units", "needs the unit table model");
}

void LocationDefInitializer::RegisterBoosts(const LocationDefComponent& row, const Units::UnitsModel& units) {
    // Checked before any lookup or registration, since the variable is dereferenced for each boost
    // below.
    if (row.currentIndex == nullptr)
        throw hm::core::InvalidOperationException("Location '" + row.key + "' has no currentIndex variable");
    std::array<std::int32_t, kBoostedUnits.size()> unitIndex{};
    // Slot i of unitIndex belongs to name i of kBoostedUnits, and indexOf relies on this pairing.
    // Each unit is looked up once per row, even when several lists boost it.
    for (size_t i = 0; i < kBoostedUnits.size(); ++i) unitIndex[i] = units.Get(kBoostedUnits[i]).Index();
    // Finds a field's unit by exact name: "Bomber" sits in slot 2, so its damage, health and
    // death-damage lists all get unitIndex[2]. A name found in BoostFields but not in
    // kBoostedUnits throws, by which time earlier fields of the row may already be registered.
    const auto indexOf = [&](std::string_view unit) {
        for (size_t i = 0; i < kBoostedUnits.size(); ++i)
            if (unit == kBoostedUnits[i]) return unitIndex[i];
        throw hm::core::InvalidOperationException("Location boost for an unknown unit '" + std::string(unit) + "'");
    };
    for (const LocationDefComponent::BoostField& field : LocationDefComponent::BoostFields()) {
        // The field holds a pointer to member, so the same static table selects the matching list
        // from whichever row is passed in.
        const LocationDefComponent::FormulaList& list = row.*(field.list);
        if (!list) continue;  // left out: no formula, nothing to register
        const std::int32_t index = indexOf(field.unit);
        // The marker is a template argument fixed at compile time, so the run-time kind needs one
        // branch per marker. A new BoostKind needs its own case here, or its lists would be passed
        // over silently.
        switch (field.kind) {
            case LocationDefComponent::BoostKind::Damage:
                FloatBoost::Register<UnitDamageAdditiveBoostMarker>(index, *row.currentIndex, list);
                break;
            case LocationDefComponent::BoostKind::Health:
                FloatBoost::Register<UnitHealthAdditiveBoostMarker>(index, *row.currentIndex, list);
                break;
            case LocationDefComponent::BoostKind::DeathDamage:
                FloatBoost::Register<UnitDeathDamageAdditiveBoostMarker>(index, *row.currentIndex, list);
                break;
        }
    }
}

void LocationDefInitializer::SetupDataComponent(hm::ecs::Entity, LocationDefComponent& row, int index) {
    row.index = index;
    // Covers an initializer built in code with a null model, which never goes through ReadFields.
    if (units_ == nullptr) throw hm::core::InvalidOperationException("LocationDefInitializer has no unit table model");
    RegisterBoosts(row, *units_);
}

void LocationDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<LocationDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::Locations

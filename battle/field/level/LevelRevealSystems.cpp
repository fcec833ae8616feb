/*
 * Turns spawn requests and living units into saved unit flags and the level's reveal lists.
 * UnitShowInStatsSystem works on each frame's delivered requests, while the collectors make a
 * single pass after OnAwake. That pass is shared in LevelRevealSystemBase: it gathers distinct
 * types, lets the subclass's Reveal filter them, publishes the result and then calls OnCollected.
 * Both collectors read the same unit table, but only the unit collector writes to its models.
 */
#include "battle/field/level/LevelRevealSystems.h"

#include <algorithm>

#include "battle/units/components/UnitComponent.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Level {

namespace {

using Skerrow::Globals::ScriptableGlobal;
using Simulation::Events::UnitSpawnRequestedEvent;

// A missing table is reported under the field's name while the asset is read, ahead of any update
// that would use the pointer.
const Units::UnitsModel* ReadUnits(const hm::engine::AssetReader& reader) {
    const auto* units = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    if (units == nullptr) reader.Fail("units", "needs the unit table model");
    return units;
}

}  // namespace

// ---- UnitShowInStatsSystem ----

void UnitShowInStatsSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.units = ReadUnits(reader);
    setup_.unitSpawnRequestedEvent = &ScriptableGlobal<UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
}

void UnitShowInStatsSystem::OnUpdate(float) {
    if (!setup_.unitSpawnRequestedEvent->IsPublished()) return;
    for (const auto& request : setup_.unitSpawnRequestedEvent->BatchedChanges())
        setup_.units->Get(request.unitType).SetCanShowInStats(true);
}

// ---- the collectors ----

void LevelRevealSystemBase::ReadCommonFields(hm::engine::AssetReader& reader, const char* listField) {
    setup_.units = ReadUnits(reader);
    setup_.revealed = &ScriptableGlobal<Skerrow::Globals::GlobalVariableListString>::Read(reader, listField);
    setup_.unitSpawnRequestedEvent = &ScriptableGlobal<UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
}

// Resetting initialized_ along with the list lets a restarted system collect again.
void LevelRevealSystemBase::OnAwake() {
    units_ = &World().With<Simulation::Components::UnitComponent>().Build();
    types_.clear();
    setup_.revealed->SetValue({});
    initialized_ = false;
}

void LevelRevealSystemBase::Collect(const std::string& type) {
    // The linear search keeps first-seen order, which a sorted set would lose: A, B, A becomes A,
    // B.
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
}

void LevelRevealSystemBase::OnUpdate(float) {
    if (initialized_) return;
    // Set before the work, so a throw from the unit table in Reveal does not repeat the pass on
    // the next frame.
    initialized_ = true;
    const UnitSpawnRequestedEvent& requests = *setup_.unitSpawnRequestedEvent;
    for (const auto& request : requests.BatchedChanges()) Collect(request.unitType);
    // These requests arrive next frame, when the pass is already spent, so they must be counted
    // now.
    for (const auto& request : requests.ScheduledChanges()) Collect(request.unitType);
    for (hm::ecs::Entity unit : *units_)
        if (const Units::UnitModel* model = unit.Get<Simulation::Components::UnitComponent>().model)
            Collect(model->Key());
    // The list is published before OnCollected, so whoever sees unitWasSpawned turn true finds the
    // list already filled.
    setup_.revealed->SetValue(Reveal(types_));
    OnCollected();
}

void LevelBossRevealSystem::ReadFields(hm::engine::AssetReader& reader) {
    ReadCommonFields(reader, "levelRevealedBosses");
}

std::vector<std::string> LevelBossRevealSystem::Reveal(const std::vector<std::string>& types) {
    std::vector<std::string> bosses;
    for (const std::string& type : types)
        if (setup_.units->Get(type).IsBoss()) bosses.push_back(type);
    return bosses;
}

void LevelUnitRevealSystem::ReadFields(hm::engine::AssetReader& reader) {
    ReadCommonFields(reader, "levelRevealedUnits");
    setup_.unitWasSpawned = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "unitWasSpawned");
}

std::vector<std::string> LevelUnitRevealSystem::Reveal(const std::vector<std::string>& types) {
    std::vector<std::string> fresh;
    for (const std::string& type : types) {
        Units::UnitModel& model = setup_.units->Get(type);
        // Bosses are skipped without touching their Revealed flag. From a revealed A, a boss B and
        // a new C, only C is returned and marked.
        if (model.Revealed() || model.IsBoss()) continue;
        model.SetRevealed(true);
        fresh.push_back(type);
    }
    return fresh;
}

// Runs even when Reveal returned nothing, so true means the pass has run, not that the list has
// entries.
void LevelUnitRevealSystem::OnCollected() { Skerrow::SetIfChanged(*setup_.unitWasSpawned, true); }

// Only the flag is cleared here; the revealed list stays until the next OnAwake empties it.
void LevelUnitRevealSystem::Dispose() { Skerrow::SetIfChanged(*setup_.unitWasSpawned, false); }

}  // namespace BWK::Hollowmere::ECS::Code::Level

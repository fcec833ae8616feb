#include "boot/TemporaryBattle.h"

#include "battle/units/components/UnitEvents.h"
#include "boot/SceneLoading.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/world/LocationLoadedEvent.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/tasks/WaitUntil.h"

namespace BWK::Hollowmere::Scripts::Legacy {

namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;

template <class TGlobal>
TGlobal& Global(const std::string& name) {
    const auto assets = Velloran::Install::MainInstallerPreload::Assets();
    auto asset = assets ? assets->TryLoad<ScriptableGlobal<TGlobal>>(name) : nullptr;
    if (!asset) throw hm::core::InvalidOperationException("No global '" + name + "' for the practice battle");
    return asset->Global();  // the set keeps it for the run
}

}  // namespace

hm::tasks::Task<> TemporaryBattle::Play(std::function<void(const std::string&)> report) {
    GlobalVariableBool& loaded = Global<GlobalVariableBool>("globals/LevelLoaded");
    GlobalVariableBool& running = Global<GlobalVariableBool>("globals/LevelRunning");
    GlobalVariableBool& spawned = Global<GlobalVariableBool>("globals/UnitWasSpawned");
    GlobalVariableBool& completed = Global<GlobalVariableBool>("globals/LevelCompleted");
    GlobalVariableBool& timeOver = Global<GlobalVariableBool>("globals/LevelFailedTimeOver");
    auto& locationLoaded = Global<ECS::Code::Locations::LocationLoadedEvent>("globals/LocationLoadedEvent");

    report("Battle: loading");
    loaded.SetValue(false);
    running.SetValue(false);
    co_await LoadSceneSingle("Empty");
    co_await LoadSceneSingle(kScene);
    locationLoaded.NextFrame({});
    loaded.SetValue(true);
    co_await hm::tasks::WaitUntil([&spawned] { return spawned.Value(); });
    running.SetValue(true);
    report("Battle: tap the field to raise zombies");
    co_await hm::tasks::WaitUntil([&completed] { return completed.Value(); });
    report(timeOver.Value() ? "Battle: time over" : "Battle: won");
}

void TemporaryBattlePlacement::Load(hm::engine::ComponentReader& reader) {
    for (const hm::engine::AssetReader& unit : reader.Objects("units"))
        units_.push_back({.unitType = unit.String("unitType"), .position = unit.Vec3("position")});
}

void TemporaryBattlePlacement::Start() {
    using Request = ECS::Code::Simulation::Events::UnitSpawnRequestedEvent;
    Request& requests = Global<Request>("globals/UnitSpawnRequestedEvent");
    for (const Unit& unit : units_)
        requests.NextFrame({.unitType = unit.unitType,
                            .spawnPoint = unit.position,
                            .spawnType = Request::Args::SpawnType::LevelLoad});
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

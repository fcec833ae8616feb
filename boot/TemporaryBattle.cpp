/*
 * Plays one practice battle from loading to the return to the city, steered by global flags and
 * events shared with the battle code. Play clears the level and city flags, loads the scene,
 * announces the location, then sleeps on one flag for the start and another for the end. The
 * placement component, started with its scene, puts the unit requests into the event global that
 * the spawning side reads.
 */
#include "boot/TemporaryBattle.h"

#include "battle/units/components/UnitEvents.h"
#include "boot/SceneLoading.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/world/LocationLoadedEvent.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/tasks/WaitUntil.h"
#include "ui/app/location/LocationModule.h"

namespace BWK::Hollowmere::Scripts::Legacy {

namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;

// Finds a global by asset name. No asset set, an unknown name and a failed load of that type all
// end in the same exception, so callers get a reference without a null check.
template <class TGlobal>
TGlobal& Global(const std::string& name) {
    const auto assets = Velloran::Install::MainInstallerPreload::Assets();
    auto asset = assets ? assets->TryLoad<ScriptableGlobal<TGlobal>>(name) : nullptr;
    if (!asset) throw hm::core::InvalidOperationException("No global '" + name + "' for the practice battle");
    return asset->Global();  // the set keeps it for the run
}

}  // namespace

hm::tasks::Task<> TemporaryBattle::Play(std::function<void(const std::string&)> report) {
    // All seven globals are looked up before a flag changes or a scene loads, so a missing one
    // stops the battle with the current scene still in place. The references stay usable across
    // the waits below.
    GlobalVariableBool& loaded = Global<GlobalVariableBool>("globals/LevelLoaded");
    GlobalVariableBool& city = Global<GlobalVariableBool>("globals/CityLoaded");
    GlobalVariableBool& running = Global<GlobalVariableBool>("globals/LevelRunning");
    GlobalVariableBool& spawned = Global<GlobalVariableBool>("globals/UnitWasSpawned");
    GlobalVariableBool& completed = Global<GlobalVariableBool>("globals/LevelCompleted");
    GlobalVariableBool& timeOver = Global<GlobalVariableBool>("globals/LevelFailedTimeOver");
    auto& locationLoaded = Global<ECS::Code::Locations::LocationLoadedEvent>("globals/LocationLoadedEvent");

    report("Battle: loading");
    // No campaign level is loaded: the root flow's main loop, which waits for one, must not take
    // the practice for a level and end it with the campaign's rewards.
    loaded.SetValue(false);
    city.SetValue(false);
    running.SetValue(false);
    co_await LoadSceneSingle("Empty");
    co_await LoadSceneSingle(kScene);
    locationLoaded.NextFrame({});
    co_await hm::tasks::WaitUntil([&spawned] { return spawned.Value(); });
    running.SetValue(true);
    report("Battle: tap the field to raise zombies");
    // The running flag stays set through this wait; nothing here clears it before the city load.
    co_await hm::tasks::WaitUntil([&completed] { return completed.Value(); });
    // The completed flag ends the wait for either outcome, and this one tells them apart:
    // completed with time over set reports "Battle: time over". It is read before the city load,
    // which spans frames in which the flag could change.
    const bool won = !timeOver.Value();
    // The city again: it clears the running flag and sets the city's, as a level's end does.
    hm::tasks::Task<> back = UI::Code::LocationModule::Instance().LoadCity({}, false);
    co_await back;
    report(won ? "Battle: won" : "Battle: time over");
}

void TemporaryBattlePlacement::Load(hm::engine::ComponentReader& reader) {
    for (const hm::engine::AssetReader& unit : reader.Objects("units"))
        units_.push_back({.unitType = unit.String("unitType"), .position = unit.Vec3("position")});
}

void TemporaryBattlePlacement::Start() {
    using Request = ECS::Code::Simulation::Events::UnitSpawnRequestedEvent;
    Request& requests = Global<Request>("globals/UnitSpawnRequestedEvent");
    // An empty list sends no request.
    for (const Unit& unit : units_)
        requests.NextFrame({.unitType = unit.unitType,
                            .spawnPoint = unit.position,
                            .spawnType = Request::Args::SpawnType::LevelLoad});
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

#include "ui/app/location/LocationModule.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/location/SceneLoads.h"
#include "ui/app/modules/PendingScreens.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Skerrow::Globals::ScriptableGlobal;
using Row = ECS::Code::Locations::LocationDefComponent;

template <class T>
T& Require(T* field, const char* name) {
    if (!field) throw hm::core::InvalidOperationException(std::string("LocationModule has no '") + name + "'");
    return *field;
}

Skerrow::ComponentRef<Row> CurrentRow(const std::string& key) {
    return Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default()).GetDataRef(key);
}

}  // namespace

void LocationModule::ReadSettings(hm::engine::AssetReader& reader) {
    namespace G = Skerrow::Globals;
    setup_.location = &ScriptableGlobal<G::GlobalVariableString>::Read(reader, "location");
    setup_.cityLoaded = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "cityLoaded");
    setup_.levelLoaded = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "levelLoaded");
    setup_.levelRunning = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.locationLoadedEvent =
        &ScriptableGlobal<ECS::Code::Locations::LocationLoadedEvent>::Read(reader, "locationLoadedEvent");
}

const std::string& LocationModule::LocationKey() const { return Require(setup_.location, "location").Value(); }

std::string LocationModule::CurrentLevelScene() const { return CurrentRow(LocationKey()).Value().GetSceneName(); }

hm::tasks::Task<> LocationModule::LoadEmpty(Progress progress) {
    hm::tasks::Task<hm::engine::SceneHandle> load =
        SceneLoads::Load(kEmptyScene, hm::engine::LoadSceneMode::Single, std::move(progress));
    co_await load;
}

hm::tasks::Task<> LocationModule::LoadTarget(std::string scene, Progress progress, bool loadEmpty) {
    // Named tasks: temporaries that own something must not sit inside a co_await (g++ 12).
    if (!loadEmpty) {
        hm::tasks::Task<hm::engine::SceneHandle> load =
            SceneLoads::Load(std::move(scene), hm::engine::LoadSceneMode::Single, std::move(progress));
        co_await load;
        co_return;
    }
    hm::tasks::Task<hm::engine::SceneHandle> empty = SceneLoads::Load(
        kEmptyScene, hm::engine::LoadSceneMode::Single, SceneLoads::Mapped(progress, 0.0f, kEmptyStageShare));
    co_await empty;
    co_await hm::tasks::Yield();
    hm::tasks::Task<hm::engine::SceneHandle> target =
        SceneLoads::Load(std::move(scene), hm::engine::LoadSceneMode::Single,
                         SceneLoads::Mapped(std::move(progress), kEmptyStageShare, 1.0f - kEmptyStageShare));
    co_await target;
}

hm::tasks::Task<> LocationModule::LoadBattleLevel(Progress progress, bool loadEmpty) {
    // The scene first: a bad row must not take the city away or leave it flagged as gone.
    std::string scene = CurrentLevelScene();
    Require(setup_.levelLoaded, "levelLoaded").SetValue(false);
    Require(setup_.cityLoaded, "cityLoaded").SetValue(false);
    hm::tasks::Task<> load = LoadTarget(std::move(scene), std::move(progress), loadEmpty);
    co_await load;
    Require(setup_.locationLoadedEvent, "locationLoadedEvent").NextFrame({});
}

void LocationModule::SetLevelLoaded() { Require(setup_.levelLoaded, "levelLoaded").SetValue(true); }

hm::tasks::Task<> LocationModule::LoadCity(Progress progress, bool loadEmpty) {
    hm::tasks::Task<> load = LoadTarget(kCityScene, std::move(progress), loadEmpty);
    co_await load;
    Require(setup_.location, "location").SetValue(kMainLocationKey);
    Require(setup_.cityLoaded, "cityLoaded").SetValue(true);
    Require(setup_.levelRunning, "levelRunning").SetValue(false);
}

void LocationModule::IncrementCurrentLocation() {
    const Row& row = CurrentRow(LocationKey()).Value();
    if (!row.currentIndex)
        throw hm::core::InvalidOperationException("Location '" + row.key + "' has no currentIndex variable");
    row.currentIndex->SetValue(row.currentIndex->Value() + 1);
}

void LocationModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    RegisterPendingScreen<LevelCompletedWidget>();
    RegisterPendingScreen<EventCompletedWidget>();
    RegisterPendingScreen<LevelCompletionFlow>();
    RegisterPendingScreen<LevelFailTimeOverFlow>();
    RegisterPendingScreen<LevelFailedTimeOverWidget>();
}

}  // namespace BWK::Hollowmere::UI::Code

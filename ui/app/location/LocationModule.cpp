/*
 * Moves the game between its scenes and keeps the shared level flags in step with them.
 * ReadSettings resolves the globals and the ending screens' fields from the asset, and Install
 * turns the latter into state factories. The battle and city loads both go through LoadTarget,
 * which runs one or two SceneLoads stages; they differ in when they write the flags, the battle
 * load before its scene and the city load after it. The battle scene is looked up from the
 * location key at each request, so a changed key or level index takes effect at the next load.
 */
#include "ui/app/location/LocationModule.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/tasks/Scheduler.h"
#include "battle/field/level/LevelTimeSystems.h"
#include "battle/field/ranks/RankUpSystem.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/world/Drops.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewReference.h"
#include "ui/app/levelend/LevelCompletionFlow.h"
#include "ui/app/levelend/LevelFailTimeOverFlow.h"
#include "ui/app/levelend/LevelResultScreens.h"
#include "ui/app/location/SceneLoads.h"
#include "ui/app/modules/UiViewTemplates.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Skerrow::Globals::ScriptableGlobal;
using Row = ECS::Code::Locations::LocationDefComponent;

// Turns a null setting into an exception that names it, so a module built from a partial Setup
// fails at the first use of what it lacks and not at construction. The result refers to the shared
// global itself, so writes through it reach every holder.
template <class T>
T& Require(T* field, const char* name) {
    if (!field) throw hm::core::InvalidOperationException(std::string("LocationModule has no '") + name + "'");
    return *field;
}

// Builds the lookup over the default world at each call, so rows made since the last call are
// found. A key without a row throws here, which is what lets LoadBattleLevel fail before it writes
// a flag.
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

    using Velloran::Install::ReadReference;
    Screens& screens = screens_;
    // Install tests this mark before it resolves any template, because a module built from a Setup
    // has no view names to resolve.
    screens.read = true;
    screens.levelCompletedView = reader.String("levelCompletedView");
    screens.eventCompletedView = reader.String("eventCompletedView");
    screens.levelFailedTimeOverView = reader.String("levelFailedTimeOverView");
    screens.levelKilledHumans = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "levelKilledHumans");
    screens.levelSpawnedZombie = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "levelSpawnedZombie");
    screens.levelTimeSeconds = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "levelTimeSeconds");
    screens.levelTotalHumans = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "levelTotalHumans");
    screens.levelExtraTriesCount = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "levelExtraTriesCount");
    screens.levelAutoCompletion = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "levelAutoCompletion");
    screens.adAutoWatch = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "adAutoWatch");
    screens.interstitial = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "interstitial");
    // The systems and models are held as plain pointers that the module does not own. Install
    // copies them into factories, so they must outlive the registrations and the states made from
    // them.
    screens.rankUpSystem = ReadReference<ECS::Code::Progression::RankUpSystem>(reader, "rankUpSystem");
    screens.levelTimeOverFailSystem = ReadReference<ECS::Code::Level::LevelTimeOverFailSystem>(reader, "levelTimeOverFailSystem");
    screens.drops = ReadReference<ECS::Code::Drops::DropsModel>(reader, "drops");
    screens.constructions = ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
    screens.hardCurrencies = ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
}

const std::string& LocationModule::LocationKey() const { return Require(setup_.location, "location").Value(); }

// Returns a copy of the name, so the caller can keep it while the load it starts takes the old
// scene away.
std::string LocationModule::CurrentLevelScene() const { return CurrentRow(LocationKey()).Value().GetSceneName(); }

// Writes no flag: after this call alone cityLoaded and levelLoaded keep their values until
// LoadBattleLevel or LoadCity sets them. The load reports over the full range, not the 0.2 share
// of LoadTarget's blank stage.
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
    // The callback is copied here because the second stage needs it again. Halfway through the
    // blank scene it receives 0 + 0.2 * 0.5 = 0.1.
    hm::tasks::Task<hm::engine::SceneHandle> empty = SceneLoads::Load(
        kEmptyScene, hm::engine::LoadSceneMode::Single, SceneLoads::Mapped(progress, 0.0f, kEmptyStageShare));
    co_await empty;
    co_await hm::tasks::Yield();
    // This stage starts at the share where the blank one ended, so the reported value does not
    // fall back. Halfway through the target it is 0.2 + 0.8 * 0.5 = 0.6, and at the end 0.2 + 0.8
    // = 1.
    hm::tasks::Task<hm::engine::SceneHandle> target =
        SceneLoads::Load(std::move(scene), hm::engine::LoadSceneMode::Single,
                         SceneLoads::Mapped(std::move(progress), kEmptyStageShare, 1.0f - kEmptyStageShare));
    co_await target;
}

hm::tasks::Task<> LocationModule::LoadBattleLevel(Progress progress, bool loadEmpty) {
    // The scene first: a bad row must not take the city away or leave it flagged as gone.
    std::string scene = CurrentLevelScene();
    // Both flags go down before the load starts, so code that reads them meanwhile sees neither
    // world as loaded. They stay down if the load itself then fails.
    Require(setup_.levelLoaded, "levelLoaded").SetValue(false);
    Require(setup_.cityLoaded, "cityLoaded").SetValue(false);
    hm::tasks::Task<> load = LoadTarget(std::move(scene), std::move(progress), loadEmpty);
    co_await load;
    // Reached only when the scene is in place, as a failed load throws at the co_await above.
    // levelLoaded is still false at this point: the caller raises it with SetLevelLoaded once the
    // town has been generated.
    Require(setup_.locationLoadedEvent, "locationLoadedEvent").NextFrame({});
}

void LocationModule::SetLevelLoaded() { Require(setup_.levelLoaded, "levelLoaded").SetValue(true); }

hm::tasks::Task<> LocationModule::LoadCity(Progress progress, bool loadEmpty) {
    hm::tasks::Task<> load = LoadTarget(kCityScene, std::move(progress), loadEmpty);
    co_await load;
    // The key changes before cityLoaded rises, so code that waits for the city already finds the
    // main location when it asks for the key.
    Require(setup_.location, "location").SetValue(kMainLocationKey);
    Require(setup_.cityLoaded, "cityLoaded").SetValue(true);
    Require(setup_.levelRunning, "levelRunning").SetValue(false);
    // The town is gone: left set, the root flow's wait for a loaded level would take the next
    // unitWasSpawned outside a campaign level (the practice battle's) for one.
    Require(setup_.levelLoaded, "levelLoaded").SetValue(false);
}

// The row is const, but currentIndex points to a variable of its own, so the write goes through.
// The sum has no upper limit here: with three scenes, index 2 becomes 3, and the clamped scene
// choice then loads the last scene again.
void LocationModule::IncrementCurrentLocation() {
    const Row& row = CurrentRow(LocationKey()).Value();
    if (!row.currentIndex)
        throw hm::core::InvalidOperationException("Location '" + row.key + "' has no currentIndex variable");
    row.currentIndex->SetValue(row.currentIndex->Value() + 1);
}

void LocationModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    using hm::ui::StateProvider;
    using hm::ui::ViewReference;
    if (!screens_.read) return;
    // The factories outlive this call and run later, so they capture this copy by value and never
    // reach back into the module.
    const Screens s = screens_;
    const LevelResultInputs inputs{.levelKilledHumans = s.levelKilledHumans,
                                   .levelSpawnedZombie = s.levelSpawnedZombie,
                                   .levelTimeSeconds = s.levelTimeSeconds};
    // The template is looked up once, during install; the factory captures the finished reference
    // and needs no lookup when a screen opens.
    const ViewReference levelCompleted = ViewReference::Of<Views::LevelCompletedView>(UiViewTemplates::Get(s.levelCompletedView));
    StateProvider::Register<LevelCompletedWidget>(
        [levelCompleted, inputs, s] { return std::make_unique<LevelCompletedState>(levelCompleted, inputs, s.rankUpSystem); });
    const ViewReference eventCompleted = ViewReference::Of<Views::EventCompletedView>(UiViewTemplates::Get(s.eventCompletedView));
    StateProvider::Register<EventCompletedWidget>([eventCompleted, inputs] { return std::make_unique<EventCompletedState>(eventCompleted, inputs); });
    StateProvider::Register<LevelCompletionFlow>([s] {
        return std::make_unique<LevelCompletionFlowState>(LevelCompletionFlowState::Setup{
            .drops = s.drops, .autoCompletion = s.levelAutoCompletion, .interstitial = s.interstitial, .constructions = s.constructions});
    });
    StateProvider::Register<LevelFailTimeOverFlow>([s] {
        return std::make_unique<LevelFailTimeOverFlowState>(LevelFailTimeOverFlowState::Setup{
            .hardCurrencies = s.hardCurrencies, .levelTimeOverFailSystem = s.levelTimeOverFailSystem, .interstitial = s.interstitial});
    });
    const ViewReference offer = ViewReference::Of<Views::LevelFailedTimeOverView>(UiViewTemplates::Get(s.levelFailedTimeOverView));
    // The offer gets the same auto-completion flag and currency model as the flows above, so a
    // change made through one of them is seen by the others.
    StateProvider::Register<LevelFailedTimeOverWidget>([offer, s] {
        return std::make_unique<LevelFailedTimeOverState>(offer, LevelFailedTimeOverState::Setup{.levelExtraTriesCount = s.levelExtraTriesCount,
                                                                                                  .levelKilledHumans = s.levelKilledHumans,
                                                                                                  .levelTotalHumans = s.levelTotalHumans,
                                                                                                  .autoCompletion = s.levelAutoCompletion,
                                                                                                  .adAutoWatch = s.adAutoWatch,
                                                                                                  .hardCurrencies = s.hardCurrencies});
    });
}

}  // namespace BWK::Hollowmere::UI::Code

/*
 * Runs the way into a battle level as one coroutine behind a loading screen: Run records the
 * chosen location, saves, changes scenes through LocationModule, has the world generated and then
 * uncovers the result. One progress atom links the level's scene load to the loading bar.
 * GenerateLevel works on whichever scene is active, so it has to be called after the level load
 * has completed.
 */
#include "ui/app/levelstart/StartLevelFlow.h"

#include <vector>

#include "battle/field/levelmap/LevelMapSystem.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"
#include "services/advertising/AdvertisingModule.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

StartLevelFlowState::StartLevelFlowState(Skerrow::Globals::GlobalVariableString& location,
                                         ECS::Code::LevelMap::LevelMapSystem* levelMapSystem, LevelGenerationHooks hooks)
    : location_(&location), levelMapSystem_(levelMapSystem), hooks_(std::move(hooks)) {}

hm::ui::Color StartLevelFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

// The page builder holds its own share of the progress atom, so the route can build its page after
// the caller has let go of the pointer.
hm::ui::RoutePtr StartLevelFlowState::CreateLevelLoadingRoute(LoadingProgress progress) {
    return std::make_shared<FadeRoute>(
        hm::ui::RouteSettings{kLoadingRoute, hm::ui::ModalType::Fullscreen},
        [progress](hm::ui::BuildContext&) { return std::make_shared<LoadingWidget>(progress); }, kLoadingFade, kLoadingFade);
}

hm::tasks::Task<> StartLevelFlowState::Run() {
    auto progress = std::make_shared<hm::reactive::Atom<float>>("BWK.Hollowmere.UI.Code.Widgets.StartLevelFlowState::progress", 0.0f);
    // The push is not awaited: Run goes straight on to the delay while the loading screen fades
    // in.
    FlowNavigator()->Push(CreateLevelLoadingRoute(progress)).Forget();
    co_await hm::tasks::Delay(kSettle, Lifetime());
    // Set ahead of StartLevel and Save, so both run with the new location in place.
    location_->SetValue(Widget().LocationKey);
    if (levelMapSystem_) levelMapSystem_->StartLevel();
    Skerrow::Globals::GlobalsSaveControl::Save();
    LocationModule& locations = LocationModule::Instance();
    hm::tasks::Task<> empty = locations.LoadEmpty({});
    // Awaited before the battle level's load begins, so the two scene loads do not overlap.
    co_await empty;
    const LocationModule::Progress report = [progress](float value) { progress->SetValue(value); };
    hm::tasks::Task<> level = locations.LoadBattleLevel(report, true);
    co_await level;
    hm::tasks::Task<LevelGenerationReport> generated = GenerateLevel();
    co_await generated;
    // Popped only after generation, so the loading screen covers the frames in which the world is
    // half built.
    FlowNavigator()->Pop();
    co_await hm::tasks::Delay(kSettle, Lifetime());
    Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().CacheInterstitial();
    locations.SetLevelLoaded();
}

hm::tasks::Task<LevelGenerationReport> StartLevelFlowState::GenerateLevel() {
    using Row = ECS::Code::Locations::LocationDefComponent;
    const auto lookup = Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default());
    Row row = lookup.GetDataRef(LocationModule::Instance().LocationKey()).Value();
    const hm::engine::Scene& scene = hm::engine::Engine::Instance().Scenes().GetActiveScene();
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> roots;
    // Keeps the scene's root order, which is also the order in which the installers are activated.
    for (hm::engine::SceneObject* root : scene.GetRootObjects()) roots.emplace_back(root);
    // The hooks are copied into the task, so the defaults filled in there leave the member as it
    // was given.
    return LevelGeneration::Generate(std::move(row), scene.Name(), std::move(roots), Lifetime(), hooks_);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

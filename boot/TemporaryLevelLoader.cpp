#include "boot/TemporaryLevelLoader.h"

#include "battle/field/location/LocationControl.h"
#include "foundation/ecs/LookupExtensions.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/location/LocationModule.h"

namespace BWK::Hollowmere::Scripts::Legacy {

using LocationGenerator::LocationControl;
using LocationGenerator::LocationGenerationSlicer;

hm::tasks::Task<TemporaryLevelLoad> TemporaryLevelLoader::LoadCurrentLevel() {
    using Row = BWK::Hollowmere::ECS::Code::Locations::LocationDefComponent;
    using BWK::Hollowmere::UI::Code::LocationModule;
    LocationModule& locations = LocationModule::Instance();
    const auto lookup = Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default());
    // Chosen before anything loads, as the location module chooses it.
    const std::string sceneName = locations.CurrentLevelScene();
    const std::string controlRootName = lookup.GetDataRef(locations.LocationKey()).Value().GetControlRootName();
    hm::tasks::Task<> empty = locations.LoadEmpty({});
    co_await empty;
    hm::tasks::Task<> level = locations.LoadBattleLevel({}, true);
    co_await level;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::Scene* scene = scenes.GetSceneByName(sceneName);
    LocationControl* control = scene ? LocationControl::FindInScene(*scene, controlRootName) : nullptr;
    if (control == nullptr)
        throw hm::core::InvalidOperationException("No control root '" + controlRootName + "' in scene '" + sceneName + "'");
    control->GetSceneObject().SetActive(true);
    const hm::engine::Ref<LocationControl> alive(control);
    LocationGenerationSlicer slicer(*control);
    while (slicer.Slice()) {
        co_await hm::tasks::Yield();
        if (!alive) throw hm::core::InvalidOperationException("The town of '" + sceneName + "' went away while it was built");
    }
    co_await hm::tasks::Yield();
    if (LocationControl* live = alive.Get()) live->BakeMesh();
    locations.SetLevelLoaded();
    co_return TemporaryLevelLoad{.sceneName = sceneName, .controlRootName = controlRootName,
                                 .slices = slicer.Slices(), .steps = slicer.Steps()};
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

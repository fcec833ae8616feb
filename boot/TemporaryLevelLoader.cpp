#include "boot/TemporaryLevelLoader.h"

#include "battle/field/location/LocationControl.h"
#include "boot/SceneLoading.h"
#include "foundation/ecs/LookupExtensions.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::Scripts::Legacy {

using LocationGenerator::LocationControl;
using LocationGenerator::LocationGenerationSlicer;

hm::tasks::Task<TemporaryLevelLoad> TemporaryLevelLoader::LoadCurrentLevel() {
    using Row = BWK::Hollowmere::ECS::Code::Locations::LocationDefComponent;
    const auto lookup = Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default());
    const Row& row = lookup.GetDataRef(kCampaignLocationKey).Value();
    return LoadLevel(row.GetSceneName(), row.GetControlRootName());
}

hm::tasks::Task<TemporaryLevelLoad> TemporaryLevelLoader::LoadLevel(std::string sceneName, std::string controlRootName) {
    co_await LoadSceneSingle(kEmptyScene);
    co_await LoadSceneSingle(sceneName);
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
    co_return TemporaryLevelLoad{.sceneName = sceneName, .controlRootName = controlRootName,
                                 .slices = slicer.Slices(), .steps = slicer.Steps()};
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

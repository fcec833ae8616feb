/*
 * Loads the current level's town and brings it to a playable state over many frames. Names are
 * read from the location row first, then the empty scene and the level scene load, the town is
 * generated slice by slice and baked, and the installers start last. Every wait gives the scene a
 * chance to change, so objects kept across frames are held through Refs and checked again before
 * use.
 */
#include "boot/TemporaryLevelLoader.h"

#include <string>
#include <vector>

#include "battle/field/installer/UnitSystemsInstaller.h"
#include "battle/field/location/LocationControl.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SceneInstaller.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/location/LocationModule.h"

namespace BWK::Hollowmere::Scripts::Legacy {

using LocationGenerator::LocationControl;
using LocationGenerator::LocationGenerationSlicer;

namespace {

constexpr const char* kTag = "TemporaryLevelLoader";

// The scene's installer objects, in root order.
std::vector<hm::engine::Ref<hm::engine::SceneObject>> FindInstallers(const hm::engine::Scene& scene) {
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> found;
    for (hm::engine::SceneObject* root : scene.GetRootObjects()) {
        // Both the prefix and one of the two components are needed; a prefixed root with neither
        // is passed over.
        if (!root->Name().starts_with(TemporaryLevelLoader::kInstallerPrefix)) continue;
        if (root->GetComponent<Skerrow::ECS::SceneInstaller>() != nullptr ||
            root->GetComponent<ECS::Code::Simulation::UnitSystemsInstaller>() != nullptr)
            found.emplace_back(root);
    }
    return found;
}

// Starts the level's rules once the town stands.
int StartInstallers(const std::vector<hm::engine::Ref<hm::engine::SceneObject>>& installers, const std::string& sceneName) {
    int started = 0;
    for (const auto& ref : installers) {
        hm::engine::SceneObject* installer = ref.Get();
        // An installer destroyed while the town was being built is skipped and not counted: of
        // three found with one gone, two are reported.
        if (installer == nullptr) continue;
        if (installer->ActiveSelf()) {
            hm::core::Log::Error(kTag, "All installers in scene '" + sceneName + "' must be inactive!");
            // Activating an object that is already active would change nothing, so it is switched
            // off first to make the next call a real start.
            installer->SetActive(false);
        }
        installer->SetActive(true);
        ++started;
    }
    return started;
}

}  // namespace

hm::tasks::Task<TemporaryLevelLoad> TemporaryLevelLoader::LoadCurrentLevel() {
    using Row = BWK::Hollowmere::ECS::Code::Locations::LocationDefComponent;
    using BWK::Hollowmere::UI::Code::LocationModule;
    LocationModule& locations = LocationModule::Instance();
    const auto lookup = Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default());
    // Chosen before anything loads, as the location module chooses it.
    const std::string sceneName = locations.CurrentLevelScene();
    // Copied out now because the row is read through the current location, and both names are
    // still needed after the scene loads.
    const std::string controlRootName = lookup.GetDataRef(locations.LocationKey()).Value().GetControlRootName();
    hm::tasks::Task<> empty = locations.LoadEmpty({});
    co_await empty;
    hm::tasks::Task<> level = locations.LoadBattleLevel({}, true);
    co_await level;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::Scene* scene = scenes.GetSceneByName(sceneName);
    // A scene that is not found and a scene without the control root lead to the same exception
    // below.
    LocationControl* control = scene ? LocationControl::FindInScene(*scene, controlRootName) : nullptr;
    if (control == nullptr)
        throw hm::core::InvalidOperationException("No control root '" + controlRootName + "' in scene '" + sceneName + "'");
    const std::vector<hm::engine::Ref<hm::engine::SceneObject>> installers = FindInstallers(*scene);
    control->GetSceneObject().SetActive(true);
    const hm::engine::Ref<LocationControl> alive(control);
    LocationGenerationSlicer slicer(*control);
    while (slicer.Slice()) {
        co_await hm::tasks::Yield();
        // The slicer works on the control by reference, so this check must follow the yield and
        // come before the next slice; otherwise a scene unloaded in between would leave it working
        // on a destroyed object.
        if (!alive) throw hm::core::InvalidOperationException("The town of '" + sceneName + "' went away while it was built");
    }
    co_await hm::tasks::Yield();
    // Should the control go during the extra frame, the bake is skipped and the load carries on.
    if (LocationControl* live = alive.Get()) live->BakeMesh();
    co_await hm::tasks::Yield();
    const int started = StartInstallers(installers, sceneName);
    // Set last, so code waiting for the level does not see it as loaded before the installers have
    // been started.
    locations.SetLevelLoaded();
    co_return TemporaryLevelLoad{.sceneName = sceneName, .controlRootName = controlRootName,
                                 .slices = slicer.Slices(), .steps = slicer.Steps(), .installers = started};
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

/*
 * Binds each component class to the string by which the registry knows it, one template
 * instantiation per class, so code that holds only text can ask for a component. The classes come
 * from several namespaces, but their names go in without a qualifier and so share one flat set.
 * Nothing is kept here; the registry passed in receives the entries.
 */
#include "foundation/FoundationComponents.h"

#include "foundation/console/QuillonFennickBehaviour.h"
#include "foundation/ecs/SceneInstaller.h"
#include "foundation/meshanimation/MeshAnimator.h"
#include "foundation/presentation/CustomEnvironmentLightning.h"
#include "foundation/presentation/DebugWorldGizmos.h"
#include "foundation/presentation/MusicSwitcher.h"
#include "foundation/presentation/ObliqueCamera.h"
#include "foundation/presentation/PlaySoundOnChestOpen.h"
#include "foundation/presentation/SceneObjectHelpers.h"
#include "foundation/safearea/RectFilter.h"
#include "foundation/safearea/SafeAreaFilter.h"

namespace BWK::Foundation {

void RegisterFoundationComponents(hm::engine::ComponentRegistry& registry) {
    // The string is spelled out, not derived from the class, so a class can be renamed while the
    // literal stays, but changing the literal breaks assets that use it.
    registry.Register<Velloran::SafeArea::RectFilter>("RectFilter");
    registry.Register<Velloran::SafeArea::SafeAreaFilter>("SafeAreaFilter");
    registry.Register<Velloran::MeshAnimation::MeshAnimator>("MeshAnimator");
    registry.Register<Plugins::Vantor::CustomEnvironmentLightning>("CustomEnvironmentLightning");
    registry.Register<Plugins::Vantor::ObliqueCamera>("ObliqueCamera");
    registry.Register<Plugins::Vantor::EnsureSceneObjectInactive>("EnsureSceneObjectInactive");
    registry.Register<Plugins::Vantor::PersistentSceneObject>("PersistentSceneObject");
    registry.Register<BWK::Hollowmere::Scripts::MusicSwitcher>("MusicSwitcher");
    registry.Register<PlaySoundOnChestOpen>("PlaySoundOnChestOpen");
    registry.Register<BWK::Hollowmere::Scripts::DebugWorldGizmos>("DebugWorldGizmos");
    registry.Register<Skerrow::ECS::SceneInstaller>(Skerrow::ECS::SceneInstaller::kTypeName);
    registry.Register<BWK::Hollowmere::Scripts::Console::QuillonFennickBehaviour>(
        BWK::Hollowmere::Scripts::Console::QuillonFennickBehaviour::kTypeName);
}

}  // namespace BWK::Foundation

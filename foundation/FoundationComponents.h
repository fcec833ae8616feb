#pragma once
// The scene components of the foundation layer, registered under their class names for the
// "type" of component entries in scene and template assets. Call once per engine, before
// loading scenes that use them.

#include "platform/engine/scene/ComponentRegistry.h"

namespace BWK::Foundation {

// RectFilter, SafeAreaFilter, MeshAnimator, CustomEnvironmentLightning, ObliqueCamera,
// EnsureSceneObjectInactive, PersistentSceneObject, MusicSwitcher, PlaySoundOnChestOpen,
// DebugWorldGizmos, SceneInstaller.
void RegisterFoundationComponents(hm::engine::ComponentRegistry& registry);

}  // namespace BWK::Foundation

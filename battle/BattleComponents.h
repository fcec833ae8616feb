#pragma once
// The scene components of the battle layer, registered under their class names for the "type"
// of component entries in scene and template assets (the unit templates under assets/units use
// them). Call once per engine, before loading anything that uses them.

#include "platform/engine/scene/ComponentRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

// UnitControl, UnitStatusControl, UnitReloadingBar, ExtraUnitFeature, AttackEffectPoint,
// AnimatorLayer, MeshAnimatorLayer, MegaKnightControl, QuadrantRebuilder,
// SpecialFlowFieldTargetProvider, and the level map's LevelMapPoints, LevelMapPointsProvider,
// LevelProvider, ColliderButton, and the battle camera's CameraComponentProvider.
void RegisterBattleComponents(hm::engine::ComponentRegistry& registry);

// The battle layer's scriptable assets (systems and contexts the scene installers name):
// LevelMapSystem, LevelMapContext. Once at start-up, before the asset set loads.
void RegisterBattleAssets();

// The level's systems and events (level lifecycle, touch input, tap-to-spawn) and the unit events
// they share; part of RegisterBattleAssets, apart for tests that load only these.
void RegisterLevelAssets();

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

#pragma once
// The scene components of the battle layer, registered under their class names for the "type"
// of component entries in scene and template assets (the unit templates under assets/units use
// them). Call once per engine, before loading anything that uses them.

#include "platform/engine/scene/ComponentRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

// UnitControl, UnitStatusControl, UnitReloadingBar, ExtraUnitFeature, AttackEffectPoint,
// AnimatorLayer, MeshAnimatorLayer, MegaKnightControl, QuadrantRebuilder,
// SpecialFlowFieldTargetProvider, and the level map's LevelMapPoints, LevelMapPointsProvider,
// LevelProvider, ColliderButton; the city's ConstructionProvider, ConstructionInfo,
// ConstructionSpawnPointsProvider; the location generator's LocationControl, LocationControlRoot,
// LocationGeneratorElement, LocationGeneratorElementReference, LocationGeneratorSpawnPoint; the
// battle camera's CameraComponentProvider and the scene's UnitSystemsInstaller.
void RegisterBattleComponents(hm::engine::ComponentRegistry& registry);

// The battle layer's scriptable assets (systems and contexts the scene installers name):
// LevelMapSystem, LevelMapContext, the five construction systems of the city, the event
// ConstructionSpawnRequestedEvent, LocationGeneratorUnitAsset. Once at start-up, before the asset set loads.
void RegisterBattleAssets();

// The level's systems and events (level lifecycle, touch input, tap-to-spawn) and the unit events
// they share; part of RegisterBattleAssets, apart for tests that load only these.
void RegisterLevelAssets();

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

#pragma once
// Markers of battle units: components without fields whose presence is the information (the
// champion's marker alone carries a reference).

#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {
class MegaKnightControl;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Markers {

// ---- Category, exactly one or none per unit (from the row's `category`) ----
// Zombies (the player's side) and humans are the two sides of the grid's range queries; objects
// are tracked by the grid without taking part in them.
struct ZombieCategoryMarker {};
struct HumanCategoryMarker {};
struct ObjectCategoryMarker {};

// ---- Behaviour (from the row's `behaviour`) ----
struct ZombieBehaviourMarker {};
struct HumanDefenderBehaviourMarker {};
struct StaticObjectBehaviourMarker {};
// The champion; `control` is its scene object's control behaviour, null when it has none.
struct MegaKnightBehaviourMarker {
    hm::engine::Ref<MegaKnightControl> control{};
};

// ---- Row flags and body ----
struct UnitHasBloodMarker {};       // damaging it yields blood
struct TransformNoApplyMarker {};   // its body moves by its own animation: the physics step leaves it

// ---- Added during its life ----
struct UnitDeadMarker {};           // health reached 0; nearly every system skips it
struct UnitWithBuffsMarker {};      // at least one buff is active
struct UnitWithDynamicWalkAnimationMarker {};
struct UnitWithDynamicAttackAnimationMarker {};
struct UnitDynamicAnimationUpToDateMarker {};
struct UnitStatusInitializedMarker {};
struct FeatureEngineerMarker {};
struct FeatureMechMarker {};
struct FeatureNecromancerMarker {};
struct FeatureSignalingMarker {};
struct FeatureTurretGeneratorMarker {};
struct FeatureTurretGunMarker {};
struct FeatureSummonerMarker {};
struct FeatureBunkerMarker {};
struct UnitSpawnPointUsedMarker {};  // on a spawn-point entity, not a unit

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Markers

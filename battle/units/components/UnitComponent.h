#pragma once
// The main per-unit record of a battle unit, and the buffs it carries.
//
// Spawn (UnitSpawnSystem) fills it once; `parameters` is rewritten every frame by the parameter
// computation (UnitComputeSystem) from `model` and the two buff modifiers, which the buffs keep.
// Scene-side references (`renderer`, `animator`) turn empty when their object is gone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/units/components/IAnimator.h"
#include "battle/units/components/UnitParameters.h"
#include "platform/core/RecyclingAllocator.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitModel;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

// One active buff of a unit (an element of UnitComponent::buffs).
struct UnitBuff {
    std::string buffKey{};            // key of the buff's row in the unit buff table
    std::int32_t buffIndex = 0;       // row index of that buff model
    float expirationTime = 0.0f;      // game seconds at which it ends; +infinity for an infinite buff
    float lastDamageTime = 0.0f;      // game seconds of its last damage tick
    float lastHealTime = 0.0f;        // game seconds of its last heal tick
    std::optional<float> healthMultiplier{};  // factor applied to health when added; none when it changes none
};

// A unit's buffs, with room for a few taken at its spawn: that block goes back for the next
// unit when this one is removed, so the spawns of a steady battle take no new memory.
using UnitBuffs = std::vector<UnitBuff, hm::core::RecyclingAllocator<UnitBuff, 4>>;

struct UnitComponent {
    std::int32_t unitTypeIndex = 0;   // row index of `model` in the unit table model
    std::string persistentGuid{};     // id of the level spawn point that made the unit; empty for others
    float currentPatrolsTimeStay = 0.0f;  // seconds a patrolling unit still waits at its point
    UnitParameters parameters{};      // effective combat parameters, recomputed every frame
    UnitParameters::Multiplier buffParametersMultiplier{};
    UnitParameters::Additive buffParametersAdditive{};
    UnitBuffs buffs{};                // active buffs, in the order added
    Units::UnitModel* model = nullptr;  // never null on a spawned unit
    hm::engine::Ref<hm::engine::Renderer> renderer{};  // the main renderer, from UnitControl
    std::int32_t shotsLeft = 0;       // shots before the unit must reload
    glm::vec3 moveDirection{0.0f};    // where the unit wants to walk; zero when it stands
    glm::vec3 lookDirection{0.0f};    // where the unit wants to face
    float moveSpeedMultiplier = 0.0f;  // fraction added to the walking speed (0 = normal)
    hm::engine::Ref<IAnimator> animator{};  // may be empty: then nothing is played
    float deathAdditionalLifetime = 0.0f;  // extra seconds a dead unit stays
    float buffAssociateTime = 0.0f;   // seconds since it last gave its associate buff
    std::int32_t featureCount = 0;    // count of its special feature (units a bunker still holds ...)
    bool startedPatrols = false;
    bool isInvulnerable = false;      // damage requests are ignored while true
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

/*
 * Sends one hit's emission to a list of particle systems, each with its own particle count. Awake
 * builds that list from the object's tree and lays the loaded amounts over it, so Load has to run
 * before Awake for them to count.
 */
#include "battle/field/effects/ParticleSystemBatchedEmitter.h"

#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

glm::vec3 ConvertWorldPointToSimulationSpace(const hm::engine::ParticleSystem& system, glm::vec3 worldPoint) {
    return system.FromWorld(worldPoint);
}

void ParticleSystemBatchedEmitter::Emit(glm::vec3 worldPosition) {
    for (const EmitOption& option : emitters_) {
        hm::engine::ParticleSystem* system = option.system.Get();
        // A reference that no longer resolves is passed over, and the others still emit.
        if (system == nullptr) continue;
        system->Emit({.position = ConvertWorldPointToSimulationSpace(*system, worldPosition)}, option.amount);
    }
}

void ParticleSystemBatchedEmitter::EditorEmit() {
    for (const EmitOption& option : emitters_)
        if (hm::engine::ParticleSystem* system = option.system.Get()) system->Emit(option.amount);
}

void ParticleSystemBatchedEmitter::Reset() {
    emitters_.clear();
    for (hm::engine::ParticleSystem* system : GetSceneObject().GetComponentsInChildren<hm::engine::ParticleSystem>(true))
        emitters_.push_back({.system = system, .amount = 1});
}

void ParticleSystemBatchedEmitter::Awake() {
    Reset();
    // Matched by index, and the shorter list ends the loop: amounts [4, 1] over three systems give
    // 4, 1 and 1, and surplus amounts are ignored.
    for (size_t i = 0; i < emitters_.size() && i < amounts_.size(); ++i) emitters_[i].amount = amounts_[i];
}

void ParticleSystemBatchedEmitter::Load(hm::engine::ComponentReader& reader) {
    amounts_.clear();
    for (float amount : reader.Floats("amounts")) {
        if (amount < 0.0f) reader.Fail("amounts", "must not be negative");
        amounts_.push_back(static_cast<int>(amount));
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Effects

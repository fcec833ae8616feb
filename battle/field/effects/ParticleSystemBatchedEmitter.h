#pragma once
// One shared instance of a hit effect that many hits use: instead of a pooled copy per hit, the
// hit asks the shared instance to `Emit` at its point, so a hundred hits in a frame cost one
// particle system's emissions rather than a hundred objects.
//
//   {"type": "ParticleSystemBatchedEmitter", "amounts": [4, 1]}
//
// Its emitters are the particle systems of its object and its descendants, in tree order (what
// the editor's reset lists); "amounts" gives the particles per emission of each in that order
// (missing entries: 1). Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

// A world point in a particle system's simulation space: local space undoes the system's own
// transform, custom space the custom transform's, world space leaves it.
glm::vec3 ConvertWorldPointToSimulationSpace(const hm::engine::ParticleSystem& system, glm::vec3 worldPoint);

class ParticleSystemBatchedEmitter final : public hm::engine::Component {
public:
    struct EmitOption {
        hm::engine::Ref<hm::engine::ParticleSystem> system{};
        int amount = 1;  // particles per emission
    };

    // Every option emits its amount at `worldPosition`, spread by its system's shape.
    void Emit(glm::vec3 worldPosition);
    // Every option emits its amount at its system's own place (a preview).
    void EditorEmit();
    // Lists every particle system of the object and its descendants with amount 1.
    void Reset();

    const std::vector<EmitOption>& Emitters() const { return emitters_; }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;

private:
    std::vector<EmitOption> emitters_;
    std::vector<int> amounts_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Effects

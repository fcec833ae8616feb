#pragma once
// The particles of running buffs: one shared particle object per buff kind, made once, emits for
// the buffed units (those with BuffEffectComponent) in turn at a fixed overall rate, so the cost
// does not grow with the number of buffed units.
//
//   {"type": "BuffEffectSystem", "spawnInterval": 0.1, "offset": [0, 1, 0],
//    "buffs": [{"buffKey": "Fire", "particlesPrefab": "effects/Buff_Fire"}]}
//
// With n buffed units, every spawnInterval / n seconds (at most once a frame) the next unit in
// filter order gets one particle from every entry of its buff, at its position + offset. The
// shared objects survive scene loads and are destroyed when the system is disposed; a template
// without a particle system is logged ("No ParticlesSystem found on particlesPrefab") and skipped.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

class BuffEffectSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kNoParticlesError = "No ParticlesSystem found on particlesPrefab";

    struct BuffData {
        std::string buffKey{};
        std::shared_ptr<const hm::engine::SceneTemplate> particlesPrefab{};
    };
    struct Setup {
        float spawnInterval = 0.1f;  // seconds for one round over the buffed units
        glm::vec3 offset{0.0f, 1.0f, 0.0f};
        std::vector<BuffData> buffs{};
    };

    BuffEffectSystem() = default;
    explicit BuffEffectSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // The shared particle system of `buffs` entry i (null when it has none).
    hm::engine::ParticleSystem* Particles(size_t i) const { return i < shared_.size() ? shared_[i].system.Get() : nullptr; }
    int LastSpawnIndex() const { return lastSpawnIndex_; }

private:
    struct Shared {
        hm::engine::Ref<hm::engine::SceneObject> object{};
        hm::engine::Ref<hm::engine::ParticleSystem> system{};
    };

    Setup setup_;
    std::vector<Shared> shared_;
    hm::ecs::Filter* buffed_ = nullptr;
    float elapsed_ = 0.0f;
    int lastSpawnIndex_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Effects

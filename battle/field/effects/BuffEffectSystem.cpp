/*
 * Shares out single particles among the buffed units by a timer and a running index. ReadFields
 * fills the setup, OnAwake builds the filter and the shared objects from it, and OnUpdate picks
 * the unit whose turn it is. Entry i of shared_ belongs to entry i of setup_.buffs, so the list
 * must not change between OnAwake and Dispose.
 */
#include "battle/field/effects/BuffEffectSystem.h"

#include "battle/field/effects/ParticleSystemBatchedEmitter.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

using Simulation::Components::BuffEffectComponent;
using Simulation::Components::TransformComponent;

void BuffEffectSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.spawnInterval = reader.Float("spawnInterval", setup_.spawnInterval);
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(setup_.spawnInterval > 0.0f)) reader.Fail("spawnInterval", "must be above 0 seconds");
    setup_.offset = reader.Vec3("offset", setup_.offset);
    setup_.buffs.clear();
    for (const hm::engine::AssetReader& entry : reader.Objects("buffs")) {
        BuffData data{.buffKey = entry.String("buffKey")};
        data.particlesPrefab = entry.Asset<hm::engine::SceneTemplate>("particlesPrefab");
        setup_.buffs.push_back(std::move(data));
    }
}

void BuffEffectSystem::OnAwake() {
    buffed_ = &World().With<BuffEffectComponent, TransformComponent>().Build();
    elapsed_ = 0.0f;
    lastSpawnIndex_ = 0;
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    shared_.clear();
    for (const BuffData& buff : setup_.buffs) {
        Shared shared;
        if (buff.particlesPrefab) {
            hm::engine::SceneObject& object = engine.Scenes().Instantiate(*buff.particlesPrefab);
            engine.Scenes().DontDestroyOnLoad(object);
            shared.object = &object;
            shared.system = object.GetComponentInChildren<hm::engine::ParticleSystem>(true);
        }
        if (shared.system.Get() == nullptr) hm::core::Log::Error(kNoParticlesError);
        // Pushed even when no particle system was found, which keeps both lists in step; OnUpdate
        // skips the null system.
        shared_.push_back(shared);
    }
}

void BuffEffectSystem::OnUpdate(float deltaTime) {
    const size_t n = buffed_->Count();
    if (n == 0) return;
    elapsed_ += deltaTime;
    // With an interval of 0.1 and 4 units, a particle is due every 0.025 seconds.
    const float threshold = setup_.spawnInterval / static_cast<float>(n);
    if (elapsed_ < threshold) return;
    // Subtracting keeps the remainder: 0.03 seconds against a threshold of 0.025 carries 0.005
    // over to the next frame.
    elapsed_ -= threshold;
    // The modulo uses the current count, so the index stays in range after units leave: from 5
    // with 3 units left it goes to 6 % 3 = 0.
    lastSpawnIndex_ = static_cast<int>((static_cast<size_t>(lastSpawnIndex_) + 1) % n);
    size_t index = 0;
    for (hm::ecs::Entity unit : *buffed_) {
        if (index++ != static_cast<size_t>(lastSpawnIndex_)) continue;
        const std::string& key = unit.Get<BuffEffectComponent>().buffKey;
        const glm::vec3 at = unit.Get<TransformComponent>().position + setup_.offset;
        for (size_t i = 0; i < setup_.buffs.size(); ++i) {
            hm::engine::ParticleSystem* system = shared_[i].system.Get();
            if (system == nullptr || setup_.buffs[i].buffKey != key) continue;
            system->Emit({.position = ConvertWorldPointToSimulationSpace(*system, at)}, 1);
        }
        break;
    }
}

void BuffEffectSystem::Dispose() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    for (Shared& shared : shared_)
        if (hm::engine::SceneObject* object = shared.object.Get(); object && engine) engine->Scenes().Destroy(*object);
    shared_.clear();
}

}  // namespace BWK::Hollowmere::ECS::Code::Effects

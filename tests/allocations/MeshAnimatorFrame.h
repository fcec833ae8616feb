#pragma once
// Scene objects with a baked-animation player each, shared by the steady-frame allocation test and
// the mesh-animation benchmark: 12 animations per asset, every call switching between two
// animations late in the list (the battle's units switching walk and attack). Once every
// renderer's block holds the two properties, playing allocates nothing.

#include <memory>
#include <string>
#include <vector>

#include "foundation/meshanimation/MeshAnimator.h"
#include "foundation/meshanimation/MeshCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace hm::test::frames {

struct MeshAnimatorFrame {
    hm::engine::Engine engine{hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()};
    std::vector<Velloran::MeshAnimation::MeshAnimator*> animators;
    std::vector<const hm::engine::Renderer*> renderers;
    const std::string names[2] = {"Clip10", "Clip11"};  // late in the list: the search walks it
    int flip = 0;

    explicit MeshAnimatorFrame(int count) {
        auto asset = std::make_shared<Velloran::MeshAnimation::MeshAnimationAsset>();
        for (int i = 0; i < 12; ++i)
            asset->animationData.push_back({.name = "Clip" + std::to_string(i),
                                            .startFrame = 30.0f * static_cast<float>(i),
                                            .lengthFrames = 30.0f,
                                            .lengthSeconds = 1.0f,
                                            .looping = i % 2 == 0});
        auto mesh = std::make_shared<hm::engine::Mesh>("Zombie", std::vector<glm::vec3>(600, glm::vec3(0.0f)));
        for (int i = 0; i < count; ++i) {
            hm::engine::SceneObject& unit = engine.Scenes().CreateObject("Unit");
            auto& renderer = unit.AddComponent<hm::engine::Renderer>();
            renderers.push_back(&renderer);
            unit.AddComponent<hm::engine::MeshFilter>().SetSharedMesh(mesh);
            auto animator = std::make_unique<Velloran::MeshAnimation::MeshAnimator>();
            animator->meshRenderer = &renderer;
            animator->meshAnimation = asset;
            animators.push_back(
                static_cast<Velloran::MeshAnimation::MeshAnimator*>(&unit.AddComponent(std::move(animator))));
        }
        for (auto* animator : animators) animator->Play("Clip0", 1.0f, 0.0f);  // blocks hold both properties
    }
    ~MeshAnimatorFrame() { Velloran::MeshAnimation::MeshCache::ResetForTests(); }
    MeshAnimatorFrame(const MeshAnimatorFrame&) = delete;
    MeshAnimatorFrame& operator=(const MeshAnimatorFrame&) = delete;

    // Every animator plays the other animation, with a normalized start time or without.
    void PlayAll(bool withTime) {
        for (auto* animator : animators) {
            if (withTime)
                animator->Play(names[flip], 1.5f, 0.25f);
            else
                animator->Play(names[flip], 1.5f);
        }
        flip ^= 1;
    }

    // Whether every renderer shows the animation played last (its start frame in "_AnimTime").
    bool AllShowLastPlayed() const {
        const float startFrame = flip == 1 ? 300.0f : 330.0f;  // Clip10 or Clip11
        for (const auto* renderer : renderers) {
            if (renderer->PropertyBlock().GetVector("_AnimTime").x != startFrame) return false;
        }
        return !renderers.empty();
    }
};

}  // namespace hm::test::frames

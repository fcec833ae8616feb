// MeshAnimator::Play on 1,000 animators with 12 animations each, alternating two animations per
// call (the battle's units switching walk and attack), with and without a normalized time. The
// counter allocs_per_play must stay 0 once every renderer's block holds the two properties.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "foundation/meshanimation/MeshAnimator.h"
#include "foundation/meshanimation/MeshCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/render/Mesh.h"

namespace {

using Velloran::MeshAnimation::MeshAnimationAsset;
using Velloran::MeshAnimation::MeshAnimator;

constexpr int kAnimators = 1000;

void BM_MeshAnimatorPlay(benchmark::State& state) {
    const bool withTime = state.range(0) != 0;
    hm::engine::Engine engine(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>());
    auto asset = std::make_shared<MeshAnimationAsset>();
    for (int i = 0; i < 12; ++i)
        asset->animationData.push_back({.name = "Clip" + std::to_string(i),
                                        .startFrame = 30.0f * static_cast<float>(i),
                                        .lengthFrames = 30.0f,
                                        .lengthSeconds = 1.0f,
                                        .looping = i % 2 == 0});
    auto mesh = std::make_shared<hm::engine::Mesh>("Zombie", std::vector<glm::vec3>(600, glm::vec3(0.0f)));
    std::vector<MeshAnimator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        hm::engine::SceneObject& unit = engine.Scenes().CreateObject("Unit");
        auto& renderer = unit.AddComponent<hm::engine::Renderer>();
        unit.AddComponent<hm::engine::MeshFilter>().SetSharedMesh(mesh);
        auto animator = std::make_unique<MeshAnimator>();
        animator->meshRenderer = &renderer;
        animator->meshAnimation = asset;
        animators.push_back(static_cast<MeshAnimator*>(&unit.AddComponent(std::move(animator))));
    }
    for (MeshAnimator* animator : animators) animator->Play("Clip0", 1.0f, 0.0f);  // blocks hold both properties

    const std::string names[2] = {"Clip10", "Clip11"};  // late in the list: the search walks it
    long long plays = 0;
    int flip = 0;
    const long long before = hm::bench::Allocations();
    for (auto _ : state) {
        for (MeshAnimator* animator : animators) {
            if (withTime)
                animator->Play(names[flip], 1.5f, 0.25f);
            else
                animator->Play(names[flip], 1.5f);
        }
        flip ^= 1;
        plays += kAnimators;
    }
    state.counters["allocs_per_play"] =
        static_cast<double>(hm::bench::Allocations() - before) / static_cast<double>(plays);
    state.SetItemsProcessed(plays);
    Velloran::MeshAnimation::MeshCache::ResetForTests();
}
BENCHMARK(BM_MeshAnimatorPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Checks how playing a named clip becomes two shader properties: a vector of start frame, frame
 * count, playback rate and time value, and a loop flag. The first tests call Play directly on a
 * bare property block. The fixture tests build units in a headless engine and go through the
 * animator to the renderer's own block. They also share a static mesh cache, which has to be
 * cleared around each test.
 */
#include "foundation/meshanimation/MeshAnimator.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/meshanimation/MeshAnimationAssetExtensions.h"
#include "foundation/meshanimation/MeshCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/render/Mesh.h"

namespace Velloran::MeshAnimation {
namespace {

using Extensions = MeshAnimationAssetExtensions;

// "Walk" appears twice with different numbers so that a test can tell which entry a lookup picks.
// "Pose" has a length of zero seconds to exercise the lower limit on the duration.
std::shared_ptr<MeshAnimationAsset> Zombie() {
    auto asset = std::make_shared<MeshAnimationAsset>();
    asset->animationData = {
        {.name = "Walk", .startFrame = 0, .lengthFrames = 30, .lengthSeconds = 1.5f, .looping = true},
        {.name = "Death", .startFrame = 30, .lengthFrames = 20, .lengthSeconds = 0.8f},
        {.name = "Pose", .startFrame = 50, .lengthFrames = 1, .lengthSeconds = 0.0f},
        {.name = "Walk", .startFrame = 99, .lengthFrames = 99, .lengthSeconds = 9.0f}};
    return asset;
}

TEST(MeshAnimationAssetExtensions, WritesTheTwoShaderProperties) {
    const auto asset = Zombie();
    hm::engine::MaterialPropertyBlock block;
    // The rate is speed over length, 2 / 1.5. The time value is the given time plus the normalized
    // share of the length, 10 + 0.5 * 1.5 = 10.75.
    Extensions::Play(*asset, block, "Walk", 2.0f, 0.5f, 10.0f);
    EXPECT_EQ(block.GetVector(Extensions::kAnimTimeProperty), glm::vec4(0.0f, 30.0f, 2.0f / 1.5f, 10.0f + 0.75f))
        << "the first entry of that name";
    EXPECT_EQ(block.GetFloat(Extensions::kAnimLoopProperty), 1.0f);

    // The same block is reused on purpose: 10.75 from the first call has to survive, and the 99
    // passed here must not show up.
    Extensions::Play(*asset, block, "Death", 1.0f, std::nullopt, 99.0f);
    EXPECT_EQ(block.GetVector(Extensions::kAnimTimeProperty), glm::vec4(30.0f, 20.0f, 1.0f / 0.8f, 10.75f))
        << "without a normalized time the running time value stays";
    EXPECT_EQ(block.GetFloat(Extensions::kAnimLoopProperty), 0.0f);
}

TEST(MeshAnimationAssetExtensions, ClampsTheNormalizedTimeAndTheDuration) {
    const auto asset = Zombie();
    hm::engine::MaterialPropertyBlock block;
    // The normalized time is limited to 0..1, so 1.5 counts as 1 and gives 4 + 0.8, while -2
    // counts as 0 and gives 4.
    Extensions::Play(*asset, block, "Death", 1.0f, 1.5f, 4.0f);
    EXPECT_FLOAT_EQ(block.GetVector(Extensions::kAnimTimeProperty).w, 4.0f + 0.8f);
    Extensions::Play(*asset, block, "Death", 1.0f, -2.0f, 4.0f);
    EXPECT_FLOAT_EQ(block.GetVector(Extensions::kAnimTimeProperty).w, 4.0f);
    // A length of zero is raised to 0.01 seconds before dividing, which keeps the rate finite at 3
    // / 0.01 = 300.
    Extensions::Play(*asset, block, "Pose", 3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(block.GetVector(Extensions::kAnimTimeProperty).z, 3.0f / 0.01f);
}

TEST(MeshAnimationAssetExtensions, AnUnknownNameChangesNothing) {
    const auto asset = Zombie();
    hm::engine::MaterialPropertyBlock block;
    block.SetFloat("_OverlayData", 0.5f);
    // Names are matched case-sensitively, so "walk" finds no clip and neither property is created.
    Extensions::Play(*asset, block, "walk", 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(block.HasVector(Extensions::kAnimTimeProperty));
    EXPECT_FALSE(block.HasFloat(Extensions::kAnimLoopProperty));
}

class MeshAnimatorTest : public ::testing::Test {
protected:
    MeshAnimatorTest()
        : engine(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()),
          mesh(std::make_shared<hm::engine::Mesh>("Zombie", std::vector<glm::vec3>(4, glm::vec3(0.0f)))) {
        MeshCache::ResetForTests();
    }
    // The cache is static and outlives the fixture. This body runs before the members are
    // destroyed, so the cache is emptied while the engine still exists.
    ~MeshAnimatorTest() override { MeshCache::ResetForTests(); }

    // The renderer and the clips are set before the animator is handed to its object, and the mesh
    // is already on the filter by then. No frame runs before the index channel is checked, so the
    // animator has to find all of this during AddComponent.
    MeshAnimator& Unit(const std::string& name) {
        hm::engine::SceneObject& unit = engine.Scenes().CreateObject(name);
        auto& renderer = unit.AddComponent<hm::engine::Renderer>();
        unit.AddComponent<hm::engine::MeshFilter>().SetSharedMesh(mesh);
        auto animator = std::make_unique<MeshAnimator>();
        animator->meshRenderer = &renderer;
        animator->meshAnimation = Zombie();
        return static_cast<MeshAnimator&>(unit.AddComponent(std::move(animator)));
    }

    hm::engine::Engine engine;
    std::shared_ptr<hm::engine::Mesh> mesh;
};

TEST_F(MeshAnimatorTest, AnimatorsSharingAMeshWriteItsIndexChannelOnce) {
    Unit("A");
    Unit("B");
    // The mesh has four vertices, and each gets its own index in x: 0, 1, 2, 3. The second unit
    // finds the mesh's instance id in the cache and leaves the channel alone.
    EXPECT_EQ(mesh->UvWrites(), 1);
    EXPECT_EQ(mesh->GetUVs(MeshCache::kIndexChannel),
              (std::vector<glm::vec2>{{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}}));
    EXPECT_EQ(MeshCache::CachedUv().count(mesh->InstanceId()), 1u);
}

TEST_F(MeshAnimatorTest, PlayKeepsWhatElseTheRenderersBlockHolds) {
    MeshAnimator& animator = Unit("A");
    hm::engine::Renderer& renderer = *animator.meshRenderer;
    hm::engine::MaterialPropertyBlock tint;
    tint.SetVector(hm::engine::Renderer::kOverlayProperty, glm::vec4(1.0f, 0.5f, 0.5f, 1.0f));
    renderer.SetPropertyBlock(tint);
    engine.RunFrame();
    engine.RunFrame();
    // No frame runs between this reading and Play, so both see the same clock and the time value
    // can be compared exactly.
    const auto now = static_cast<float>(engine.GetTime().TimeSinceSceneLoad());
    animator.Play("Walk", 1.0f, 0.0f);
    EXPECT_EQ(renderer.PropertyBlock().GetVector(Extensions::kAnimTimeProperty),
              glm::vec4(0.0f, 30.0f, 1.0f / 1.5f, now));
    EXPECT_EQ(renderer.PropertyBlock().GetVector(hm::engine::Renderer::kOverlayProperty),
              glm::vec4(1.0f, 0.5f, 0.5f, 1.0f));
    animator.Play("Death", 2.0f);
    EXPECT_EQ(renderer.PropertyBlock().GetVector(Extensions::kAnimTimeProperty).w, now);
}

}  // namespace
}  // namespace Velloran::MeshAnimation

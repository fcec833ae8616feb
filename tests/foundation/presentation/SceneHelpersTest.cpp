// The scene components of the presentation helpers: music, chest sounds, the oblique camera,
// persistence and the editor grid overlay.
#include <gtest/gtest.h>

#include "foundation/FoundationComponents.h"
#include "foundation/presentation/DebugWorldGizmos.h"
#include "foundation/presentation/MusicSwitcher.h"
#include "foundation/presentation/ObliqueCamera.h"
#include "foundation/presentation/OneShotSound.h"
#include "foundation/presentation/PlaySoundOnChestOpen.h"
#include "foundation/presentation/SceneObjectHelpers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"

namespace BWK::Hollowmere::Scripts {
namespace {

class SceneHelpersTest : public ::testing::Test {
protected:
    SceneHelpersTest() : engine(Options(), std::make_unique<hm::engine::HeadlessBackend>()) {
        BWK::Foundation::RegisterFoundationComponents(engine.Components());
    }
    // The music source and the sound player are static and hold lambdas that refer to a test's
    // local variables. They are cleared here so that a later test can't call into variables that
    // are gone. The body runs before the engine member is destroyed.
    ~SceneHelpersTest() override {
        MusicSwitcher::ResetForTests();
        OneShotSound::ResetForTests();
    }
    static hm::engine::EngineOptions Options() {
        hm::engine::EngineOptions options;
        // The clip and the scene that tests load by name are looked up under this directory.
        options.assetsDir = std::string(HM_TEST_DATA_DIR) + "/engine";
        return options;
    }
    hm::engine::SceneObject& Object(const char* name) { return engine.Scenes().CreateObject(name); }

    hm::engine::Engine engine;
};

TEST_F(SceneHelpersTest, MusicFollowsTheSettingAtTheNextFrame) {
    bool musicOn = true;
    // Captured by reference, so changing the variable later changes what the switcher reads.
    MusicSwitcher::SetMusicEnabledSource([&] { return musicOn; });
    hm::engine::SceneObject& object = Object("Music");
    auto& player = object.AddComponent<hm::engine::AudioSource>();
    player.SetClip(engine.GetAssets().Load<hm::engine::AudioClip>("sounds/Blip"));
    // Looping rules out that the player stops by reaching the end of the clip.
    player.SetLoop(true);
    object.AddComponent<MusicSwitcher>().audioSource = &player;

    engine.RunFrame();
    EXPECT_TRUE(player.IsPlaying());
    musicOn = false;
    // Changing the setting has no effect by itself; the switcher reads it while a frame runs.
    EXPECT_TRUE(player.IsPlaying());
    engine.RunFrame();
    EXPECT_FALSE(player.IsPlaying());
    musicOn = true;
    engine.RunFrame();
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SceneHelpersTest, ChestSoundsPlayOncePerFlag) {
    std::vector<std::string> played;
    OneShotSound::SetPlayer([&](const std::string& sound) { played.push_back(sound); });
    auto& chest = Object("Chest").AddComponent<PlaySoundOnChestOpen>();
    chest.dropSound = "sounds/Drop";
    chest.openSound = "sounds/Open";
    chest.playOpenSound = true;
    chest.playDropSound = true;
    engine.RunFrame();
    // The second frame would repeat the sounds if the first had not cleared the flags.
    engine.RunFrame();
    // The drop sound comes first although its flag was set last: the order is the component's, not
    // the caller's.
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/Drop", "sounds/Open"}));
    EXPECT_FALSE(chest.playDropSound);
    EXPECT_FALSE(chest.playOpenSound);
}

TEST_F(SceneHelpersTest, ObliqueProjectionIsSetOnTheFirstFrameAndAfterEveryResize) {
    hm::engine::SceneObject& object = Object("CityCamera");
    auto& camera = object.AddComponent<hm::engine::Camera>();
    auto oblique = std::make_unique<Plugins::Vantor::ObliqueCamera>();
    oblique->horizontalObliqueness = 0.25f;
    oblique->verticalObliqueness = -0.5f;
    // The obliqueness is filled in before the component is added, and the camera has to be on the
    // object already for it to be found.
    auto& added = static_cast<Plugins::Vantor::ObliqueCamera&>(object.AddComponent(std::move(oblique)));
    EXPECT_EQ(added.camera.Get(), &camera) << "the camera on the same object";

    engine.RunFrame();
    engine.RunFrame();
    // Two frames but one request: the projection is set on the first frame and left alone while
    // the screen size stays the same.
    EXPECT_EQ(camera.RenderRequests(), 1);
    ASSERT_TRUE(camera.HasCustomProjection());
    // A copy, because the camera's matrix is reset below for comparison. The matrix is indexed by
    // column first, then row.
    const glm::mat4 projection = camera.ProjectionMatrix();
    EXPECT_EQ(projection[2][0], 0.25f);  // row 0, column 2
    EXPECT_EQ(projection[2][1], -0.5f);  // row 1, column 2
    camera.ResetProjectionMatrix();
    EXPECT_EQ(projection[0][0], camera.ProjectionMatrix()[0][0]) << "the rest is the camera's own projection";

    engine.GetScreen().SetSize(1920, 1080);
    engine.RunFrame();
    EXPECT_EQ(camera.RenderRequests(), 2);
    EXPECT_TRUE(camera.HasCustomProjection());
    added.SetEnabled(false);
    // Disabling hands the camera back its own projection and asks for one more render, the third
    // after the first frame and the resize.
    EXPECT_FALSE(camera.HasCustomProjection());
    EXPECT_EQ(camera.RenderRequests(), 3);
}

TEST_F(SceneHelpersTest, PersistentObjectsSurviveSceneLoads) {
    hm::engine::SceneObject& keeper = Object("Music");
    keeper.AddComponent<Plugins::Vantor::PersistentSceneObject>();
    Object("Temporary");
    auto load = engine.Scenes().LoadSceneAsync("Effects");
    // Loading advances with the frames; the limit stops the loop if it never finishes, and the
    // check below then fails.
    for (int frame = 0; frame < 20 && !load->IsDone(); ++frame) engine.RunFrame();
    ASSERT_TRUE(load->Succeeded());
    EXPECT_NE(engine.Scenes().Find("Music"), nullptr);
    EXPECT_EQ(engine.Scenes().Find("Temporary"), nullptr);
}

TEST_F(SceneHelpersTest, EnsureInactiveOnlyChecks) {
    hm::engine::SceneObject& object = Object("Popup");
    auto& check = object.AddComponent<Plugins::Vantor::EnsureSceneObjectInactive>();
    // The component reports that its object is active but doesn't switch it off; the test has to
    // do that itself.
    EXPECT_TRUE(check.Active());
    object.SetActive(false);
    EXPECT_FALSE(check.Active());
    // Validate takes the active state and accepts just the inactive one.
    EXPECT_TRUE(Plugins::Vantor::EnsureSceneObjectInactive::Validate(false));
    EXPECT_FALSE(Plugins::Vantor::EnsureSceneObjectInactive::Validate(true));
}

TEST_F(SceneHelpersTest, GridOverlayMarksCellsBlockedByStaticColliders) {
    constexpr int kStaticLayer = 8;
    auto addWall = [&](const char* name, glm::vec3 at, bool trigger) {
        hm::engine::SceneObject& wall = Object(name);
        wall.SetLayer(kStaticLayer);
        wall.GetTransform().SetPosition(at);
        wall.AddComponent<hm::engine::BoxCollider>().SetIsTrigger(trigger);
    };
    // Cells are numbered along rows of 60, so 61 = 1 * 60 + 1 is the second cell of the second
    // row, and 62 is its neighbour.
    addWall("Wall", DebugWorldGizmos::HashToCenterPos(61), false);
    addWall("Zone", DebugWorldGizmos::HashToCenterPos(62), true);
    engine.RunFrame();

    auto& gizmos = Object("Gizmos").AddComponent<DebugWorldGizmos>();
    // The mask has one bit per layer, so layer 8 needs 1 << 8 = 256, not 8.
    gizmos.staticCollidersMask = 1 << kStaticLayer;
    gizmos.checkBlocked = true;
    const std::vector<DebugWorldGizmos::Quad> quads = gizmos.BuildQuads();
    ASSERT_EQ(quads.size(), 3600u);
    // 3600 cells are 60 by 60. With centres 2.5 apart the grid spans 150 units around the origin,
    // so the first centre lies at -75 + 1.25 = -73.75 and the last at 73.75. Cell 61 is one step
    // further on both axes: -73.75 + 2.5 = -71.25.
    EXPECT_EQ(quads[0].center, glm::vec3(-73.75f, 0.0f, -73.75f));
    EXPECT_EQ(quads[3599].center, glm::vec3(73.75f, 0.0f, 73.75f));
    EXPECT_EQ(quads[61].center, glm::vec3(-71.25f, 0.0f, -71.25f));
    EXPECT_EQ(quads[61].color, gizmos.blockedQuadColor);
    EXPECT_EQ(quads[62].color, gizmos.emptyQuadColor) << "triggers are ignored";
    EXPECT_EQ(quads[0].color, gizmos.emptyQuadColor);
    // The quad covers three quarters of the 2.5 cell, which leaves a gap between neighbours.
    EXPECT_EQ(quads[0].size, 1.875f);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts

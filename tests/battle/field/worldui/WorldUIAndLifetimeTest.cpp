// World-anchored labels follow their point through the camera after the frame, lifted along the
// camera's up axis, and are still placed (outside the canvas) when the point is off screen;
// lifetimes run on scaled time and give their objects back to the pool.
#include <gtest/gtest.h>

#include <memory>

#include <glm/glm.hpp>

#include "battle/BattleComponents.h"
#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/lifetime/LifetimeSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "battle/field/worldui/WorldUIMovementSystem.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {
namespace {

using hm::engine::SceneObject;
// The backend's frame length and the step the tests pass to the world are the same value, so times
// can be counted in frames: a lifetime of 0.05 s is 0.05 x 60 = 3 of them.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test a fresh engine and a default world with one systems group. The tests call the
// world's update phases themselves instead of running engine frames, so each test decides which
// phase runs and with what time step.
class WorldUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(kFrame));
        Simulation::RegisterBattleComponents(engine->Components());
        // The same 400 x 800 as the canvas the tests build, so one screen pixel is one canvas unit
        // and the expected positions need no second scale factor.
        engine->GetScreen().SetSize(400, 800);
        group = &hm::ecs::World::Default().AddSystemsGroup(300);
    }
    void TearDown() override {
        // The group belongs to the default world, so it is removed before that world is reset in
        // the last step. The pool is reset in between, while the engine still exists.
        hm::ecs::World::Default().RemoveSystemsGroup(*group);
        Velloran::Pools::SceneObjectPool::ResetForTests();
        engine.reset();
        hm::ecs::World::ResetDefault();
    }
    // A camera straight above the origin looking down (forward -y, up +z), size 10.
    hm::engine::Camera& Camera(float size = 10.0f) {
        SceneObject& object = engine->Scenes().CreateObject("Camera");
        object.GetTransform().SetEulerAngles({90, 0, 0});
        object.GetTransform().SetPosition({0, 50, 0});
        hm::engine::Camera& camera = object.AddComponent<hm::engine::Camera>();
        // An orthographic size is half the visible height, so 10 shows 20 world units from top to
        // bottom.
        camera.SetOrthographicSize(size);
        cameraEntity = hm::ecs::World::Default().CreateEntity();
        // Camera:: names the namespace here although the method has the same name, because lookup
        // of a name before :: skips functions. The entity stays in the fixture so that a test can
        // add a movement component to it.
        cameraEntity.Set(Camera::CameraComponent{.camera = &camera});
        return camera;
    }
    hm::engine::RectTransform& Rect(const char* name, glm::vec2 size) {
        SceneObject& object = engine->Scenes().CreateObject(name);
        hm::engine::RectTransform& rect = object.AddComponent<hm::engine::RectTransform>();
        rect.SetSizeDelta(size);
        return rect;
    }
    void LateFrame() { hm::ecs::World::Default().LateUpdate(kFrame); }

    std::unique_ptr<hm::engine::Engine> engine;
    hm::ecs::SystemsGroup* group = nullptr;
    // Refers to no entity until Camera() has run, so a test calls that before it sets more
    // components here.
    hm::ecs::Entity cameraEntity{};
};

// The camera shows x in [-5, 5] and z in [-10, 10] on a 400 x 800 canvas (40 units per world unit).
TEST_F(WorldUITest, ALabelFollowsItsPointThroughTheCameraAndIsPlacedOffScreenToo) {
    hm::engine::Camera& camera = Camera();
    hm::engine::RectTransform& canvas = Rect("Canvas", {400, 800});
    hm::ecs::World::Default().CreateEntity().Set(WorldUIParentComponent{.canvasRect = &canvas});
    hm::engine::RectTransform& label = Rect("Label", {50, 20});
    hm::ecs::Entity anchored = hm::ecs::World::Default().CreateEntity();
    anchored.Set(WorldUIComponent{.rectTransform = &label, .worldPosition = {2, 0, 3}});
    group->Add<WorldUIMovementSystem>();
    // At 40 canvas units per world unit, the point {2, 0, 3} gives x = 2 x 40 = 80 and y = (3 +
    // 2.5) x 40 = 220. In the second case the lift cancels z = -2.5, so the label sits in the
    // middle.
    const struct {
        glm::vec3 point;
        glm::vec2 expected;  // canvas units from the middle; the lift of 2.5 is along +z
    } cases[] = {{{2, 0, 3}, {80, 220}},      {{0, 0, -2.5f}, {0, 0}},
                 {{-4, 0, -10}, {-160, -300}}, {{30, 0, 40}, {1200, 1700}}};
    for (const auto& c : cases) {
        anchored.Get<WorldUIComponent>().worldPosition = c.point;
        LateFrame();
        EXPECT_NEAR(label.AnchoredPosition().x, c.expected.x, 1e-2f);
        EXPECT_NEAR(label.AnchoredPosition().y, c.expected.y, 1e-2f);
    }
    // Half the canvas height is 400. The check reads the position left by the last case, 1700, so
    // the off-screen point has to stay last in the table.
    EXPECT_GT(label.AnchoredPosition().y, 400.0f) << "off screen: outside the canvas, not hidden";

    // The camera moves: the label moves with its point on screen.
    camera.GetTransform().SetPosition({5, 50, 0});
    // With the camera at x = 5 the point is level with it, and the lift takes z from -2.5 to 0, so
    // the label is back in the middle.
    anchored.Get<WorldUIComponent>().worldPosition = {5, 0, -2.5f};
    LateFrame();
    EXPECT_NEAR(label.AnchoredPosition().x, 0.0f, 1e-2f);
    EXPECT_NEAR(label.AnchoredPosition().y, 0.0f, 1e-2f);
}

// The lift runs from upOffsetNear at sizeMin to upOffsetFar at sizeMax; the default 2.5 at both.
TEST_F(WorldUITest, TheLiftFollowsTheZoomBetweenItsTwoOffsets) {
    hm::engine::Camera& camera = Camera(10.0f);
    // Gives the system the zoom range to blend over. Size 15 is halfway from 10 to 20, so the lift
    // is 1 + 0.5 x (3 - 1) = 2; size 40 lies beyond the range and keeps the far lift of 3 instead
    // of growing further.
    cameraEntity.Set(Camera::CameraMovementComponent{.sizeMin = 10.0f, .sizeMax = 20.0f});
    hm::engine::RectTransform& canvas = Rect("Canvas", {400, 800});
    hm::ecs::World::Default().CreateEntity().Set(WorldUIParentComponent{.canvasRect = &canvas});
    hm::engine::RectTransform& label = Rect("Label", {50, 20});
    hm::ecs::World::Default().CreateEntity().Set(WorldUIComponent{.rectTransform = &label});
    group->Add<WorldUIMovementSystem>(WorldUIMovementSystem::Setup{.upOffsetNear = 1.0f, .upOffsetFar = 3.0f});
    const struct {
        float size, lift;
    } cases[] = {{10.0f, 1.0f}, {15.0f, 2.0f}, {20.0f, 3.0f}, {40.0f, 3.0f}};
    // The height on the canvas depends on lift and zoom together: size 20 gives 3 x 400 / 20 = 60,
    // while size 40 with the same lift gives only 30.
    for (const auto& c : cases) {
        camera.SetOrthographicSize(c.size);
        LateFrame();
        // 800 canvas units span 2 x size world units.
        EXPECT_NEAR(label.AnchoredPosition().y, c.lift * 400.0f / c.size, 1e-2f) << c.size;
    }
}

class LifetimeTest : public WorldUITest {};

TEST_F(LifetimeTest, ALifetimeEndsOnScaledTimeAndGivesItsObjectBackToThePool) {
    group->Add<Lifetime::LifetimeSystem>();
    // Registers the template's document in memory under the key that the next line loads, so the
    // test needs no asset file for it.
    engine->GetAssets().AddDocument("test/Spark", {{"kind", "template"}, {"name", "Spark"}});
    const auto prefab = engine->GetAssets().Load<hm::engine::SceneTemplate>("test/Spark");
    SceneObject& spark = Velloran::Pools::SceneObjectPool::Instantiate(prefab, {0, 0, 0}, {1, 0, 0, 0});
    hm::ecs::Entity pooled = hm::ecs::World::Default().CreateEntity();
    pooled.Set(Lifetime::LifetimeComponent{.lifetime = 0.05f, .autoDestroySceneObject = true, .sceneObject = &spark});
    SceneObject& kept = engine->Scenes().CreateObject("Kept");
    hm::ecs::Entity keeps = hm::ecs::World::Default().CreateEntity();
    // Leaves autoDestroySceneObject at its default, so the entity ends with its lifetime while the
    // object it points to must stay active.
    keeps.Set(Lifetime::LifetimeComponent{.lifetime = 0.05f, .sceneObject = &kept});
    hm::ecs::Entity instant = hm::ecs::World::Default().CreateEntity();
    // Has no scene object, so the system must also cope with ending an entity that has nothing to
    // give back.
    instant.Set(Lifetime::LifetimeComponent{.lifetime = 0.0f});

    hm::ecs::World::Default().Update(kFrame);
    EXPECT_FALSE(instant.IsAlive()) << "a lifetime of 0 ends on the first frame";
    for (int i = 0; i < 100; ++i) hm::ecs::World::Default().Update(0.0f);  // time scale 0: an advert
    EXPECT_TRUE(pooled.IsAlive());
    EXPECT_TRUE(spark.ActiveSelf());
    // Only updates with a time step above zero use up the lifetime: this is the second, at 2/60 =
    // 0.033 s of 0.05 s. The next one reaches 3/60 = 0.05 s and ends both remaining entities.
    hm::ecs::World::Default().Update(kFrame);
    EXPECT_TRUE(pooled.IsAlive()) << "2 of 3 frames";
    hm::ecs::World::Default().Update(kFrame);
    EXPECT_FALSE(pooled.IsAlive());
    EXPECT_FALSE(keeps.IsAlive());
    EXPECT_FALSE(spark.ActiveSelf()) << "back in its pool";
    EXPECT_TRUE(kept.ActiveSelf()) << "without autoDestroySceneObject the object stays";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::WorldUI

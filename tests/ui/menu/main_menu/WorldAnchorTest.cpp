// A world-anchored label stands over its point, lifted along the camera's up axis; one whose
// building is near the window's side stays whole on the screen, and one whose building is out
// of view is not pulled into it.
#include "ui/menu/main_menu/WorldLayers.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleComponents.h"
#include "battle/field/camera/CameraComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/ui/views/ViewInstance.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

class WorldAnchorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(1.0f / 60.0f));
        ECS::Code::Simulation::RegisterBattleComponents(engine->Components());
        engine->GetScreen().SetSize(400, 800);
        // Straight down on the ground: world x runs along the view's width, 20 units across.
        hm::engine::SceneObject& object = engine->Scenes().CreateObject("Camera");
        object.GetTransform().SetEulerAngles({90, 0, 0});
        object.GetTransform().SetPosition({0, 40, 0});
        hm::engine::Camera& camera = object.AddComponent<hm::engine::Camera>();
        camera.SetOrthographicSize(20.0f);
        hm::ecs::World::Default().CreateEntity().Set(ECS::Code::Camera::CameraComponent{.camera = &camera});
        hm::ecs::World::Default().Refresh();
    }
    void TearDown() override {
        engine.reset();
        hm::ecs::World::ResetDefault();
    }

    // The label's offset across a 1000-unit-wide box.
    float PlacedX(float worldX) {
        EXPECT_TRUE(WorldAnchor::Place(label.Root(), {0, 0, 1000, 2000}, {worldX, 0, 0}));
        return label.Root().Offset().x;
    }

    std::unique_ptr<hm::engine::Engine> engine;
    hm::ui::ViewInstance label{hm::ui::ViewTemplate::Parse("Label", R"({"root": {"type": "panel", "name": "label", "size": [300, 48]}})")};
};

TEST_F(WorldAnchorTest, ALabelNearTheSideIsKeptWholeInsideTheWindow) {
    struct Case {
        float worldX, offset;
        const char* why;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "the middle"},
        {2.0f, 100.0f, "well inside: right over its point"},
        {9.0f, 350.0f, "at the right side: its right edge on the window's"},
        {-9.5f, -350.0f, "at the left side"},
        {15.0f, 750.0f, "out of view: left where it is, off the screen"},
    };
    for (const Case& c : cases) EXPECT_NEAR(PlacedX(c.worldX), c.offset, 0.5f) << c.why;
}

// The usual lift stays for unit names and city overlays; a view that raises its own point (the
// level map's labels) asks for less. 50 layout units a world unit down the 2000-unit box.
TEST_F(WorldAnchorTest, ALabelIsLiftedByWhatItsViewAsks) {
    struct Case {
        float lift;  // world units
        float offsetY;
        const char* why;
    };
    const Case cases[] = {
        {WorldAnchor::kUpOffset, -125.0f, "the usual lift: 2.5 up the screen"},
        {0.0f, 0.0f, "no lift: right over its point"},
        {1.0f, -50.0f, "a lift of its own"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WorldAnchor::Place(label.Root(), {0, 0, 1000, 2000}, {0, 0, 0}, c.lift)) << c.why;
        EXPECT_NEAR(label.Root().Offset().y, c.offsetY, 0.5f) << c.why;
    }
    ASSERT_TRUE(WorldAnchor::Place(label.Root(), {0, 0, 1000, 2000}, {0, 0, 0}));
    EXPECT_NEAR(label.Root().Offset().y, -125.0f, 0.5f) << "without a lift named, the usual one";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

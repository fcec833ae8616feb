// The champion's status marker in the main menu: nothing without a champion, the health bar over
// a living one, the revive button over a fallen one in the same frame, the texts refreshed when
// the ratio moves, and the camera's zoom read between its smallest and largest size.
#include "ui/menu/main_menu/MainMenuMegaKnightStatus.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleComponents.h"
#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/progression/CardTestKit.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Camera::CameraComponent;
using ECS::Code::Camera::CameraMovementComponent;
using ECS::Code::Simulation::Components::HealthComponent;
using ECS::Code::Simulation::Components::TransformComponent;
using ECS::Code::Simulation::Markers::MegaKnightBehaviourMarker;
using ECS::Code::Simulation::Markers::UnitDeadMarker;
using StatusView = Views::MainMenuMegaKnightStatusView;

constexpr float kMarkerFrame = 1.0f / 60.0f;
// Chosen so that the 240 health used below is exactly half: 240 / 480 = 0.5 on the slider.
constexpr float kChampionMaxHealth = 480.0f;
constexpr float kCameraSizeMin = 8.0f, kCameraSizeMax = 16.0f;

// Mounts the status marker alone over the default world. A test changes entities or the camera,
// calls Frame() to bring the change to the widget, and reads the result either from the recorded
// view (Shown, HealthText) or straight from the state (State).
class MainMenuMegaKnightStatusTest : public ECS::Code::testing::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(kMarkerFrame));
        ECS::Code::Simulation::RegisterBattleComponents(engine->Components());
        // The unit's key has to match the default value of `heroKey`, since the state is given
        // both the units model and that variable.
        units = &BuildUnits({{.key = "Mega_Knight", .category = "zombie", .behaviour = "mega_knight", .baseHealth = kChampionMaxHealth}});
        hm::engine::SceneObject& object = engine->Scenes().CreateObject("Camera");
        object.GetTransform().SetEulerAngles({90, 0, 0});
        object.GetTransform().SetPosition({0, 40, 0});
        camera = &object.AddComponent<hm::engine::Camera>();
        camera->SetOrthographicSize(kCameraSizeMin);
        cameraEntity = hm::ecs::World::Default().CreateEntity();
        cameraEntity.Set(CameraComponent{.camera = camera});
        // The size limits sit beside the camera on the same entity; the zoom is the camera's size
        // measured between these two.
        cameraEntity.Set(CameraMovementComponent{.sizeMin = kCameraSizeMin, .sizeMax = kCameraSizeMax});

        // Registrations are shared by the whole process, so earlier ones are dropped before the
        // marker's own is added.
        hm::ui::StateProvider::Reset();
        MainMenuInputs in;
        in.units = units;
        in.megaKnightHeroKey = &heroKey;
        in.megaKnightStatusView = hm::ui::ViewReference::Of<StatusView>(views.Get(StatusView::kTemplateName));
        hm::ui::StateProvider::Register<MainMenuMegaKnightStatusWidget>(
            [in] { return std::make_unique<MainMenuMegaKnightStatusState>(in); });
        ui.Panel().RunApp(std::make_shared<MainMenuMegaKnightStatusWidget>(), app.Lifetime());
        Frame();
    }
    void TearDown() override {
        app.Dispose();
        // One more UI frame after the dispose lets the marker leave the screen while the engine,
        // its camera and the world still exist. Only then are they taken down.
        ui.Frame(kMarkerFrame);
        hm::ui::StateProvider::Reset();
        engine.reset();
        hm::ecs::World::ResetDefault();
        CardTest::TearDown();
    }

    void Frame() {
        // The world is refreshed before the UI runs, so entities created, marked or destroyed
        // since the last call are seen in the same frame.
        hm::ecs::World::Default().Refresh();
        ui.Frame(kMarkerFrame);
    }
    // Puts a champion on the field with the given health out of 480 and returns its entity, so
    // that a test can kill or remove it later.
    hm::ecs::Entity Field(float health) {
        hm::ecs::Entity knight = hm::ecs::World::Default().CreateEntity();
        knight.Set(MegaKnightBehaviourMarker{});
        knight.Set(TransformComponent{});
        knight.Set(HealthComponent{.health = health, .maxHealth = kChampionMaxHealth});
        return knight;
    }
    bool Shown(const char* node) const {
        const auto view = screen.FindView(StatusView::kTemplateName);
        // False for a missing view, a missing node and a hidden node alike, so a false result
        // alone does not prove that the marker is mounted.
        return view && view->Node(node) && view->Node(node)->shown;
    }
    std::string HealthText() const { return screen.FindView(StatusView::kTemplateName)->Node("healthText")->text; }
    const MainMenuMegaKnightStatusState& State() const {
        // The state is found by its type among the recorded views. Throwing when there is none
        // ends the test with a clear message instead of returning a dangling reference.
        for (const auto& view : screen.Views())
            if (const auto* state = dynamic_cast<const MainMenuMegaKnightStatusState*>(view.state)) return *state;
        throw std::runtime_error("no status marker mounted");
    }

    std::unique_ptr<hm::engine::Engine> engine;
    ECS::Code::Units::UnitsModel* units = nullptr;
    Skerrow::Globals::GlobalVariableString heroKey{{.name = "MegaKnightHeroKey", .customKey = "", .defaultValue = "Mega_Knight"}};
    // Points into the engine's scene and owns nothing, so it must not be used after
    // `engine.reset()`.
    hm::engine::Camera* camera = nullptr;
    hm::ecs::Entity cameraEntity;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    // Bound to `ui`, and therefore declared after it: members are built in order and destroyed in
    // reverse.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

TEST_F(MainMenuMegaKnightStatusTest, WithoutAChampionNothingShows) {
    EXPECT_FALSE(Shown("aliveRoot"));
    EXPECT_FALSE(Shown("deadRoot"));
    EXPECT_FALSE(State().IsAlive());
    EXPECT_FALSE(State().IsDead());
    // Without a champion the getters still answer with neutral values, zero health and the world
    // origin, so callers need no check of their own.
    EXPECT_EQ(State().GetHealth(), Skerrow::Numeric::BigDouble(0.0));
    EXPECT_EQ(State().GetKnightWorldPosition(), glm::vec3(0.0f));

    // Two champions are none as well.
    Field(kChampionMaxHealth);
    // With this second one the champion is no longer unique, and the marker treats that like an
    // empty field instead of picking one of them.
    Field(kChampionMaxHealth);
    Frame();
    EXPECT_FALSE(Shown("aliveRoot"));
    EXPECT_FALSE(Shown("deadRoot"));
}

TEST_F(MainMenuMegaKnightStatusTest, TheBarGivesWayToTheReviveButtonAtDeathAndComesBackFresh) {
    hm::ecs::Entity knight = Field(240.0f);
    Frame();
    EXPECT_TRUE(Shown("aliveRoot"));
    EXPECT_FALSE(Shown("deadRoot"));
    EXPECT_EQ(HealthText(), "240/480");
    EXPECT_FLOAT_EQ(screen.FindView(StatusView::kTemplateName)->Node("healthSlider")->value, 0.5f);

    // The health stays at 240 here, so it is the marker, not a health of zero, that switches the
    // bar to the revive button.
    knight.Add<UnitDeadMarker>();
    Frame();
    EXPECT_FALSE(Shown("aliveRoot")) << "in the same frame";
    EXPECT_TRUE(Shown("deadRoot"));
    EXPECT_TRUE(screen.FindView(StatusView::kTemplateName)->Node("reviveButton")->interactable);

    // A revive: the fallen one goes, a fresh one comes at full health.
    knight.Destroy();
    // Both changes happen before the next Frame(), so the widget finds exactly one champion. Were
    // the fallen one still there, the field would hold two and nothing would show.
    Field(kChampionMaxHealth);
    Frame();
    EXPECT_TRUE(Shown("aliveRoot"));
    EXPECT_FALSE(Shown("deadRoot"));
    EXPECT_EQ(HealthText(), "480/480") << "the ratio moved: the texts follow";
}

TEST_F(MainMenuMegaKnightStatusTest, TheZoomRunsFromTheSmallestToTheLargestCameraSize) {
    struct Case {
        float size, zoom01;
    };
    // Inside the limits the zoom is (size - 8) / (16 - 8), so 12 gives 0.5. Sizes beyond them are
    // clamped: 4 would give -0.5 and becomes 0, 30 would give 2.75 and becomes 1.
    for (const Case c : {Case{kCameraSizeMin, 0.0f}, Case{12.0f, 0.5f}, Case{kCameraSizeMax, 1.0f}, Case{4.0f, 0.0f}, Case{30.0f, 1.0f}}) {
        camera->SetOrthographicSize(c.size);
        // No Frame() is needed after the size changes, because the getter reads the camera itself
        // and not a value kept from the last build.
        EXPECT_FLOAT_EQ(State().GetMainCameraZoom01(), c.zoom01) << "size " << c.size;
    }
    EXPECT_EQ(State().GetMainCamera(), camera);
    // The Camera object lives on in the scene, but the state finds it through this entity. Once
    // the entity is gone the getter returns null and the zoom falls back to 0.
    cameraEntity.Destroy();
    Frame();
    EXPECT_EQ(State().GetMainCamera(), nullptr);
    EXPECT_FLOAT_EQ(State().GetMainCameraZoom01(), 0.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

// The champion's revive flow over the dummy advert: a watched advert revives the champion, any
// other ends in the Ad_Not_Available alert; both glide the camera to the champion's spawn point.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/UnitMarkers.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/alerts/AlertView.h"
#include "ui/app/champion/MegaKnightReviveFlow.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/processing/ProcessingView.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Camera::CameraMovementSystem;
using ECS::Code::Simulation::Events::UnitDestroyRequestedEvent;
using ECS::Code::Simulation::Events::UnitSpawnRequestedEvent;
using ECS::Code::Simulation::Markers::MegaKnightBehaviourMarker;
using ECS::Code::Simulation::Systems::Champion::MegaKnightLifetimeSystem;

// Away from the origin, so a camera target left at zero would fail the comparison.
constexpr glm::vec3 kChampionPoint{7.0f, 0.0f, -3.0f};

// Puts the champion's lifetime system, a marked champion and its spawn point into the default
// world, then runs the real revive flow over the dummy advert. A revive shows as a destroy request
// for the champion's entity, which the tests read from the event.
class MegaKnightReviveFlowTest : public Testing::FlowFixture {
protected:
    std::vector<std::string> RootModules() const override { return {"modules/Analytics", "modules/Advertising"}; }
    std::map<std::string, nlohmann::json> ExtraAssets() const override {
        // The availability is read when the assets are built, so it has to be decided before then;
        // changing it in a test body would come too late.
        return {{"modules/TrackingControl", {{"type", "TrackingControlModule"}}},
                {"providers/DummyAdvertising",
                 {{"type", "DummyAdvertisingProvider"}, {"rewardedAdAvailable", rewardedAdAvailable}}}};
    }

    void SetUp() override {
        FlowFixture::SetUp();
        // The engine must exist before the spawn point, which is an object in its scenes. The
        // headless backend lets it run without a window.
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>());
        hm::ecs::World& world = hm::ecs::World::Default();
        lifetime = std::make_shared<MegaKnightLifetimeSystem>(MegaKnightLifetimeSystem::Setup{
            .unitSpawnRequestedEvent = &spawnRequested, .unitDestroyRequestedEvent = &destroyRequested,
            .megaKnightEnabled = &enabled, .heroKey = &heroKey});
        // The world and the fixture share the system, and the fixture's pointer keeps it alive for
        // the bare pointer handed to the flow.
        world.AddSystemsGroup(100).Add(lifetime);
        champion = world.CreateEntity();
        champion.Set(MegaKnightBehaviourMarker{});
        point = &engine->Scenes().CreateObject("Champion Spawn Point");
        point->GetTransform().SetPosition(kChampionPoint);
        // Ties the scene object to the world; the flow is given no position, so this component is
        // where the champion's point can be found.
        world.CreateEntity().Set(ECS::Code::UnitSpawn::GraveyardSpawnPointComponent{.megaKnightSpawnPoint = point});
        const MegaKnightReviveFlowState::Setup setup{.cameraMovementSystem = &camera, .megaKnightLifetimeSystem = lifetime.get()};
        hm::ui::StateProvider::Register<MegaKnightReviveFlow>([setup] { return std::make_unique<MegaKnightReviveFlowState>(setup); });
    }
    void TearDown() override {
        // The screens go first and the engine after them, as the flow may still refer to the scene
        // while it is being taken down. The point belongs to the engine and must not be used after
        // the reset.
        FlowFixture::TearDown();
        engine.reset();
    }
    // The battle's systems run between the tasks and the screens, as in the game.
    void UpdateWorlds(float deltaTime) override { hm::ecs::World::Default().Update(deltaTime); }
    void Open() {
        Root().Push(OwnFlowFadeRoute<MegaKnightReviveFlow>({"mega_knight_revive_flow", hm::ui::ModalType::Popup}, 0.2f, 0.2f))
            .Forget();
    }
    std::vector<hm::ecs::EntityID> DestroyRequests() const {
        std::vector<hm::ecs::EntityID> ids;
        // Looks at the requests waiting in the event without taking them out, so the tests do not
        // disturb the systems that read them.
        for (const auto& request : destroyRequested.ScheduledChanges()) ids.push_back(request.entityID);
        return ids;
    }

    bool rewardedAdAvailable = true;
    // Empty until SetUp builds it, as is the point below, which only borrows an object from the
    // engine's scene.
    std::unique_ptr<hm::engine::Engine> engine;
    UnitSpawnRequestedEvent spawnRequested;
    UnitDestroyRequestedEvent destroyRequested;
    Skerrow::Globals::GlobalVariableBool enabled{{.name = "MegaKnightEnabled", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString heroKey{{.name = "MegaKnightHeroKey", .customKey = "", .defaultValue = "Mega_Knight"}};
    std::shared_ptr<MegaKnightLifetimeSystem> lifetime;
    CameraMovementSystem camera;
    hm::ecs::Entity champion;
    hm::engine::SceneObject* point = nullptr;
};

class MegaKnightReviveFlowWithoutAdvertsTest : public MegaKnightReviveFlowTest {
protected:
    // Set in the constructor because it runs before SetUp, where the provider's settings are
    // needed. The rest of the fixture stays the same.
    MegaKnightReviveFlowWithoutAdvertsTest() { rewardedAdAvailable = false; }
};

TEST_F(MegaKnightReviveFlowTest, AWatchedAdvertRevivesTheChampionAndTheCameraGoesToItsPoint) {
    Open();
    Frames(5);
    // Five frames in, the advert is still playing; the popup shows that the flow is waiting, and
    // the empty request list that no reward is given early.
    EXPECT_GT(ShownCount(Views::ProcessingView::kTemplateName), 0u) << "the advert plays behind the processing popup";
    EXPECT_TRUE(DestroyRequests().empty()) << "nothing before the advert has ended";

    RunFor(2.5);  // the dummy advert plays 2 s of real time
    // Exactly one request, for this champion: the revive works by having the fallen one removed,
    // and a second request would fail the comparison.
    EXPECT_EQ(DestroyRequests(), std::vector<hm::ecs::EntityID>{champion.ID()});
    EXPECT_EQ(camera.GetState(), CameraMovementSystem::State::MoveToTarget);
    EXPECT_EQ(camera.TargetPosition(), kChampionPoint);
    // Time for the route's 0.2 s fade; no click is made, so the flow must have popped itself.
    RunFor(0.5);
    EXPECT_EQ(Root().RouteNames(), std::vector<std::string>{"home"}) << "the flow ends by itself";
    // The alert belongs to the other ending and must not appear after a watched advert.
    EXPECT_EQ(ShownCount(Views::Alerts::AlertView::kTemplateName), 0u);
}

TEST_F(MegaKnightReviveFlowWithoutAdvertsTest, NoAdvertLeavesTheChampionFallenButStillMovesTheCamera) {
    Open();
    // As long as the advert would have played in the other test, so the alert is up whether the
    // refusal comes early or late.
    RunFor(2.5);
    EXPECT_GT(ShownCount(Views::Alerts::AlertView::kTemplateName), 0u) << "the Ad_Not_Available alert";
    // Pins the order: alert first, then the camera. Without this check a camera that moved behind
    // the popup would go unnoticed.
    EXPECT_EQ(camera.GetState(), CameraMovementSystem::State::None) << "the camera waits for the alert";
    ASSERT_TRUE(screen.Click(Views::Alerts::AlertView::kTemplateName, "okButton"));
    RunFor(0.5);
    // No reward without an advert, yet the camera still gets its target and the flow still closes,
    // so the failed path ends as tidily as the other.
    EXPECT_TRUE(DestroyRequests().empty());
    EXPECT_EQ(camera.TargetPosition(), kChampionPoint);
    EXPECT_EQ(Root().RouteNames(), std::vector<std::string>{"home"});
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

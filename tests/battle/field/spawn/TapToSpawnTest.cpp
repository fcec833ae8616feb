// Tap-to-spawn on the battle bench: the four ordered rejections, payment and the spawn request,
// the zombie type and its cost, and the click test between a touch's begin and end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/spawn/ActionOnClickSystem.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Screen.h"
#include "tests/battle/support/LevelKit.h"
#include "tests/battle/support/ZombieCardsKit.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn::Testing {
namespace {

using Level::Testing::Globals;
using Level::Testing::LevelGlobals;
using Level::Testing::ResetGlobals;
using Simulation::Testing::BattleBench;
using Skerrow::Numeric::BigDouble;
using TouchInput::TouchEvent;
using Args = ZombieSpawnRejectedEventArgs;

// The tap's own globals and events beside the level's, and a card table of one "Zombie" row
// costing 5 energy (the rows a test names instead).
struct TapKit : Simulation::Testing::ZombieCardsKit {
    Skerrow::Globals::GlobalVariableInt currentActionOnClickType{{.name = "CurrentActionOnClickType", .customKey = ""}};
    TouchEvent touchBegin{"TouchBeginEvent"}, touchEnd{"TouchEndEvent"};
    hm::engine::Screen screen;
    // Must be filled before the bench is built, because TapSystems turns the keys into card rows
    // at that moment. An empty list gives an empty card table.
    std::vector<std::string> cardKeys;

    std::vector<Card> CardRows() const {
        std::vector<Card> rows;
        for (const std::string& key : cardKeys) rows.push_back({.key = key});
        return rows;
    }
};

// The factories below capture nothing and reach the kit through this pointer, so it must be set
// before the bench is built. The systems then hold addresses of the kit's members, so it must also
// outlive the bench.
std::unique_ptr<TapKit> kit;

// The order of the list matters: the click system's factory looks up the tap system on the bench,
// so the tap system has to be created before it.
std::vector<BattleBench::SystemFactory> TapSystems() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    systems.push_back(kit->TypeSystem(kit->CardRows()));
    systems.push_back([](BattleBench& bench) {
        ZombieSpawnOnClickSystem::Setup setup = kit->TapSetup(bench);
        // A mask holds one bit per layer, so the layer number is shifted into place. This makes
        // the walls of the bench act as spawn locks.
        setup.spawnLockLayerMask = 1 << BattleBench::kWallLayer;
        return std::make_shared<ZombieSpawnOnClickSystem>(setup);
    });
    systems.push_back([](BattleBench& bench) {
        return std::make_shared<ActionOnClickSystem>(
            ActionOnClickSystem::Setup{.zombieSpawnOnClickSystem = &bench.System<ZombieSpawnOnClickSystem>(),
                                       .changeActionOnClickTypeEvent = &kit->changeActionOnClickType,
                                       .touchBeginEvent = &kit->touchBegin,
                                       .touchEndEvent = &kit->touchEnd,
                                       .currentActionOnClickType = &kit->currentActionOnClickType,
                                       .screen = &kit->screen});
    });
    return systems;
}

class TapToSpawn : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    // The bench goes first because its systems point into the kit, then the kit, and last the
    // level's globals, so that no value leaks into the next test.
    void TearDown() override {
        bench.reset();
        kit.reset();
        ResetGlobals();
    }

    // A bench with a perspective camera over the origin, looking down at 20 degrees on a 1000 x 500 screen, and the
    // tap's systems started.
    BattleBench& Make(std::vector<std::string> cardKeys = {"Zombie"}, std::vector<std::string> deck = {"Zombie"}) {
        Globals();
        kit = std::make_unique<TapKit>();
        // Two screens are in play: this one is handed to the click system, while the bench's
        // engine has its own, sized below. They must agree for a pixel to mean the same place to
        // both.
        kit->screen.SetSize(1000, 500);
        kit->cardKeys = std::move(cardKeys);
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = TapSystems()});
        // Set before the first step, so that the systems find the deck in place when they start.
        kit->deck.SetValue(std::move(deck));
        bench->GetEngine().GetScreen().SetSize(1000, 500);
        hm::engine::SceneObject& object = bench->GetEngine().Scenes().CreateObject("Battle Camera");
        camera = &object.AddComponent<hm::engine::Camera>();
        camera->SetOrthographic(false);
        // From a height of 10 and a pitch of 20 degrees, the middle of the view meets the ground
        // 10 / tan(20) = 27.5 units ahead, at about z = 7.5. The ground points used by the tests
        // lie around there.
        object.GetTransform().SetPositionAndRotation(
            {0, 10, -20}, glm::quat(glm::radians(glm::vec3(20.0f, 0.0f, 0.0f))));
        bench->World().CreateEntity().Set(Camera::CameraComponent{.camera = camera});
        bench->Step(1);
        return *bench;
    }

    // The inverse of what a tap does: it gives the pixel under which a ground point appears, so
    // tests can name places in the world. The depth is dropped.
    glm::vec2 ScreenOf(glm::vec3 ground) const { return glm::vec2(camera->WorldToScreenPoint(ground)); }
    Currencies::CurrencyModel& Energy() { return bench->Economy().currencies->Get("Energy"); }
    ZombieSpawnOnClickSystem& Tap() { return bench->System<ZombieSpawnOnClickSystem>(); }

    std::unique_ptr<BattleBench> bench;
    // Owned by its scene object in the bench's engine, so it is valid only while the bench lives.
    hm::engine::Camera* camera = nullptr;
};

// The cases build on one another. The first sets up several faults at once, and each later arrange
// removes just the one reported before, so the reason seen also proves which check comes first.
// Reordering the cases or running one alone would change what they test.
TEST_F(TapToSpawn, RejectionsInOrderEachOneEventAndNoEnergySpent) {
    BattleBench& b = Make();
    const glm::vec3 ground{2, 0, 4};
    b.AddWall({-6, 0, 6}, {2, 4, 2});  // a spawn-lock collider
    // The blocked square runs from 5.5 to 8 on both axes, so the later tap at x = 7, z = 7 falls
    // inside it while the tap at x = 2, z = 4 stays clear.
    b.Field().Block({5.5f, 5.5f}, {8, 8});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        glm::vec2 point;
        const char* reason;  // null: spawns
    };
    const glm::vec2 tap = ScreenOf(ground);
    const std::vector<Case> cases{
        {"not running, nothing selected, no energy", [&] {
             Globals().levelRunning.SetValue(false);
             kit->zombieType.SetValue("");
             // A deck holding one empty key, not an empty deck: the latter would fall back to the
             // default "Zombie" and there would be a selection after all.
             kit->deck.SetValue({""});
             Energy().SetAmount(BigDouble::Zero);
         }, tap, Args::kLevelNotRunning},
        {"nothing selected, no energy", [&] { Globals().levelRunning.SetValue(true); }, tap, Args::kSelectZombie},
        {"energy below the cost", [&] {
             kit->zombieType.SetValue("Zombie");
             Energy().SetAmount(BigDouble(4.9));
         }, tap, Args::kNoEnergy},
        {"a ray above the horizon", [&] { Energy().SetAmount(BigDouble(5)); }, {500, 499}, Args::kAreaLocked},
        {"a spawn-lock collider", [] {}, ScreenOf({-6, 0, 6}), Args::kAreaLocked},
        {"ground that is not walkable", [] {}, ScreenOf({7, 0, 7}), Args::kAreaLocked},
        {"energy equal to the cost spawns", [] {}, tap, nullptr},
    };
    for (const Case& c : cases) {
        c.arrange();
        b.Step(1);  // the cost follows the selection; last case's events delivered
        // Taken after the step and just before the tap, so the comparison below sees only what the
        // tap itself spent.
        const BigDouble before = Energy().Amount();
        Tap().SpawnAtMousePoint(c.point.x, c.point.y, 0.0f);
        if (c.reason != nullptr) {
            // Read without another step: the tap only schedules its events for the next frame.
            // Exactly one entry also shows that the checks stop at the first failure.
            ASSERT_EQ(kit->rejected.ScheduledChanges().size(), 1u) << c.name;
            EXPECT_EQ(kit->rejected.ScheduledChanges()[0].reason, c.reason) << c.name;
            EXPECT_EQ(kit->rejected.ScheduledChanges()[0].mousePosition, c.point) << c.name;
            EXPECT_FALSE(b.EventSet().spawnRequested.IsScheduled()) << c.name;
            EXPECT_EQ(Energy().Amount(), before) << c.name;
        } else {
            EXPECT_FALSE(kit->rejected.IsScheduled()) << c.name;
            ASSERT_EQ(b.EventSet().spawnRequested.ScheduledChanges().size(), 1u);
            const auto& request = b.EventSet().spawnRequested.ScheduledChanges()[0];
            EXPECT_EQ(request.unitType, "Zombie");
            EXPECT_EQ(request.spawnType, Simulation::Events::UnitSpawnRequestedEvent::Args::SpawnType::SpawnByClick);
            EXPECT_NEAR(request.spawnPoint.x, ground.x, 1e-3);
            EXPECT_NEAR(request.spawnPoint.z, ground.z, 1e-3);
            // The request does not lift the walkability rule, in line with the rejected tap on
            // blocked ground above.
            EXPECT_FALSE(request.allowSpawnInNonWalkableArea);
            EXPECT_TRUE(Energy().Amount() == BigDouble::Zero) << "equal energy passes and leaves 0";
        }
    }
    // One frame delivers the request and another lets the unit appear. A count of 1 also shows
    // that none of the rejected taps left a unit behind.
    b.Step(2);
    EXPECT_EQ(b.UnitCount(), 1u) << "the tapped zombie stands";
}

// The type comes from the selection if there is one, else from the deck's first key, else it is
// "Zombie". The steps below add these sources from weakest to strongest.
TEST_F(TapToSpawn, ZombieTypeFromSelectionDeckOrDefault) {
    BattleBench& b = Make({"Zombie", "Zombie_Toxic"}, {});
    auto& types = b.System<ZombieTypeSystem>();
    EXPECT_EQ(types.ZombieType(), "Zombie") << "collection off, empty deck";
    EXPECT_EQ(kit->spawnCost.Value(), BigDouble(5));

    kit->deck.SetValue({"Zombie_Toxic", "Zombie"});
    EXPECT_EQ(types.ZombieType(), "Zombie_Toxic") << "the deck's first key";
    // "Zombie" is only second in the deck, so getting it back proves that the selection outranks
    // the deck.
    types.Select("Zombie");
    EXPECT_EQ(types.ZombieType(), "Zombie") << "at once";
    EXPECT_TRUE(kit->changeActionOnClickType.IsScheduled());
    // Any value other than 0 would do: it shows that the later 0 was written by the event and was
    // not there from the start.
    kit->currentActionOnClickType.SetValue(7);
    b.Step(2);
    EXPECT_EQ(kit->currentActionOnClickType.Value(), 0) << "the action type follows a frame later";

    // At start a selection that is not in the deck gives way to the first unlocked deck card.
    types.Select("Zombie_Flamy");
    // Called by hand to repeat the start with a selection in place. "Zombie_Flamy" is not in the
    // deck, so it is replaced by the deck's first card, and the global itself is rewritten, not
    // just the answer of ZombieType.
    types.OnAwake();
    EXPECT_EQ(kit->zombieType.Value(), "Zombie_Toxic");
}

TEST_F(TapToSpawn, TypeWithoutACardRowIsALoggedRejectionNotAThrowPerFrame) {
    // Opened before Make, whose own step already runs the systems. The single error may fall
    // there, and a later capture would miss it.
    hm::core::ScopedLogCapture log;
    // The only row is "Zombie_Toxic" while the empty deck falls back to "Zombie", so the chosen
    // type has no row to take a cost from.
    BattleBench& b = Make({"Zombie_Toxic"}, {});
    Globals().levelRunning.SetValue(true);
    Energy().SetAmount(BigDouble(50));
    // A cost that no row would give, so a reset or a default would be noticed. The 50 energy
    // covers it, which rules out a rejection for lack of energy.
    kit->spawnCost.SetValue(BigDouble(7));
    b.Step(30);
    EXPECT_EQ(b.System<ZombieTypeSystem>().ZombieType(), "Zombie");
    EXPECT_EQ(kit->spawnCost.Value(), BigDouble(7)) << "the last cost is kept";
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u) << "logged once, not every frame";
    EXPECT_TRUE(log->ContainsFragment("No zombie card 'Zombie'"));
    Tap().SpawnAtMousePoint(ScreenOf({0, 0, 4}).x, ScreenOf({0, 0, 4}).y, 0.0f);
    ASSERT_EQ(kit->rejected.ScheduledChanges().size(), 1u);
    EXPECT_EQ(kit->rejected.ScheduledChanges()[0].reason, Args::kSelectZombie);
    EXPECT_EQ(Energy().Amount(), BigDouble(50));
}

// With the collection on, an empty selection stays empty instead of falling back to "Zombie".
// There is then no card to price, so the cost of 3 set here must survive the steps.
TEST_F(TapToSpawn, CollectionOnWithNothingSelectedKeepsTheCost) {
    BattleBench& b = Make({"Zombie"}, {""});
    b.World().CreateEntity().Set(TREVariables::TREVariablesComponent{.useZombieCollection = true});
    kit->zombieType.SetValue("");
    kit->spawnCost.SetValue(BigDouble(3));
    Globals().levelRunning.SetValue(true);
    Energy().SetAmount(BigDouble(50));
    b.Step(2);
    EXPECT_EQ(b.System<ZombieTypeSystem>().ZombieType(), "");
    EXPECT_EQ(kit->spawnCost.Value(), BigDouble(3));
    // The point need not lie over usable ground, because a missing selection is rejected before
    // the area is looked at.
    Tap().SpawnAtMousePoint(500, 200, 0);
    ASSERT_EQ(kit->rejected.ScheduledChanges().size(), 1u);
    EXPECT_EQ(kit->rejected.ScheduledChanges()[0].reason, Args::kSelectZombie);
}

// The limits are inclusive and hold in both directions: 20 px across passes and 21 does not; 20 px
// left with 10 px up passes, and 11 px down does not. The last two cases do not move at all and
// fail only because a second finger touched, or because the end belongs to another finger than the
// begin.
TEST_F(TapToSpawn, ClickTestDragLimitsAndSecondFinger) {
    // A 1000 x 500 screen: 2 % is 20 px across and 10 px up.
    const struct {
        glm::vec2 press, end;
        int endFinger, maxTouches;
        bool click;
    } cases[] = {
        {{100, 100}, {120, 100}, 0, 1, true},  {{100, 100}, {121, 100}, 0, 1, false},
        {{100, 100}, {80, 110}, 0, 1, true},   {{100, 100}, {100, 89}, 0, 1, false},
        {{100, 100}, {100, 100}, 0, 2, false}, {{100, 100}, {100, 100}, 1, 1, false},
    };
    for (const auto& c : cases) {
        const TouchEvent::Args begin{.pressPosition = c.press, .position = c.press, .fingerId = 0, .maxTouches = 1};
        const TouchEvent::Args end{.pressPosition = c.press, .position = c.end, .fingerId = c.endFinger,
                                   .maxTouches = c.maxTouches};
        EXPECT_EQ(ActionOnClickSystem::IsClick(begin, end, 1000, 500), c.click)
            << c.end.x << "," << c.end.y << " finger " << c.endFinger << " touches " << c.maxTouches;
    }
}

TEST_F(TapToSpawn, AtMostOneSpawnPerFrameFromTheLastBeginAndEnd) {
    BattleBench& b = Make();
    Globals().levelRunning.SetValue(true);
    Energy().SetAmount(BigDouble(50));
    const glm::vec2 first = ScreenOf({-2, 0, 3}), last = ScreenOf({3, 0, 5});
    // Both pairs are queued before any step, so they arrive together and the later one must win.
    for (const glm::vec2 p : {first, last}) {
        const TouchEvent::Args args{.pressPosition = p, .position = p, .fingerId = 0, .maxTouches = 1};
        kit->touchBegin.NextFrame(args);
        kit->touchEnd.NextFrame(args);
    }
    // The first step delivers the touches and the tap raises its request; the second makes that
    // request readable in the batch.
    b.Step(2);  // both pairs in one batch: the click system taps once
    ASSERT_EQ(b.EventSet().spawnRequested.BatchedChanges().size(), 1u);
    EXPECT_NEAR(b.EventSet().spawnRequested.BatchedChanges()[0].spawnPoint.x, 3.0f, 1e-3);
    // 50 - 5: only one tap was paid for, so the first pair was dropped without cost.
    EXPECT_EQ(Energy().Amount(), BigDouble(45));

    // A begin alone waits for its end; an end without a begin does nothing.
    const TouchEvent::Args tap{.pressPosition = first, .position = first, .fingerId = 0, .maxTouches = 1};
    kit->touchBegin.NextFrame(tap);
    // The one unit is from the tap above. Three frames with a begin and no end add nothing, but
    // the begin is kept.
    b.Step(3);
    EXPECT_EQ(b.UnitCount(), 1u);
    kit->touchEnd.NextFrame(tap);
    b.Step(2);
    EXPECT_EQ(b.EventSet().spawnRequested.BatchedChanges().size(), 1u) << "the pending begin completes";
    // The earlier begin was used up by its end, so this one has no partner. With 40 energy left, a
    // missing request cannot be put down to the cost.
    kit->touchEnd.NextFrame(tap);
    b.Step(2);
    EXPECT_FALSE(b.EventSet().spawnRequested.IsPublished()) << "an end alone";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn::Testing

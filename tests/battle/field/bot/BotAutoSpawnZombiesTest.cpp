// The autoplay bot spending energy on the battle bench: how many taps the energy pays for (with
// and without waiting for a full bar), the card it picks, and that every tap is a real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/field/bot/BotAutoSpawnZombiesSystem.h"
#include "battle/field/camera/CameraComponent.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/LevelKit.h"
#include "tests/battle/support/ZombieCardsKit.h"

namespace BWK::Hollowmere::ECS::Code::Bot::Testing {
namespace {

using Level::Testing::Globals;
using Level::Testing::ResetGlobals;
using Simulation::Testing::BattleBench;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Numeric::BigDouble;
using ZombieSpawn::ZombieSpawnOnClickSystem;
using ZombieSpawn::ZombieTypeSystem;
using Args = ZombieSpawn::ZombieSpawnRejectedEventArgs;

// Make puts the spawn points here, and the first test expects each tap to land on the same x and
// z.
constexpr glm::vec3 kGraveyardPoint{2.0f, 0.0f, 4.0f};  // in front of the bench's camera

// A card row and the unit it raises: score = health + damage.
struct TestCard {
    // Serves as the card's key and as the unit's key, which is what ties a card to the unit whose
    // strength is scored.
    std::string key;
    double cost = 5;  // energy
    float health = 20;
    float damage = 5;
};

// The bot's switches beside the tap's cards, one unit row per test card.
struct BotKit : Simulation::Testing::ZombieCardsKit {
    GlobalVariableBool autoSpawn{{.name = "BotAutoSpawnZombies", .customKey = ""}};
    GlobalVariableBool accumulate{{.name = "BotAccumulateEnergy", .customKey = ""}};
    GlobalVariableBool selectType{{.name = "BotSelectZombieType", .customKey = ""}};
    // The one source of both row lists below. It has to be filled before the bench is built,
    // because the unit rows and the card rows are read at that moment.
    std::vector<TestCard> testCards;

    // The rows share one prefab, category and behaviour, so the cards differ only in health and
    // damage. With the defaults a card scores 20 + 5 = 25.
    std::vector<Units::UnitDef> UnitRows() const {
        std::vector<Units::UnitDef> rows;
        for (const TestCard& card : testCards)
            rows.push_back({.key = card.key, .category = "zombie", .behaviour = "zombie", .prefab = "units/Zombie",
                            .baseHealth = card.health, .baseDamage = card.damage});
        return rows;
    }
    // Only key and cost go into the card row; the strength is found through the unit row of the
    // same key.
    std::vector<Card> CardRows() const {
        std::vector<Card> rows;
        for (const TestCard& card : testCards) rows.push_back({.key = card.key, .cost = card.cost});
        return rows;
    }
};

// Kept outside the fixture so that the system factories, which capture nothing, can reach it. The
// systems hold pointers into it, so it has to outlive the bench.
std::unique_ptr<BotKit> kit;

// The order matters: the bot's factory looks up the tap system and the type system on the bench,
// so both have to be there before it. The kit must exist already, as its card rows are read right
// here.
std::vector<BattleBench::SystemFactory> BotSystems() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    systems.push_back(kit->TypeSystem(kit->CardRows()));
    systems.push_back([](BattleBench& bench) { return std::make_shared<ZombieSpawnOnClickSystem>(kit->TapSetup(bench)); });
    systems.push_back([](BattleBench& bench) {
        return std::make_shared<BotAutoSpawnZombiesSystem>(BotAutoSpawnZombiesSystem::Setup{
            .zombieCards = kit->cards.get(),
            .currencies = bench.Economy().currencies,
            .units = &bench.UnitTypes(),
            .needToAutoSpawnFeature = &kit->autoSpawn,
            .accumulateFeature = &kit->accumulate,
            .needToSelectTypeFeature = &kit->selectType,
            .zombieSpawnOnClickSystem = &bench.System<ZombieSpawnOnClickSystem>(),
            .zombieTypeSystem = &bench.System<ZombieTypeSystem>(),
            .locationKey = &bench.Economy().locationKey});
    });
    return systems;
}

class BotAutoSpawnZombies : public ::testing::Test {
protected:
    // The globals are shared between tests, so they are reset on both sides: a level left running
    // by one test must not show up in the next.
    void SetUp() override { ResetGlobals(); }
    void TearDown() override {
        // The bench goes first, because its systems still point at the kit's cards, switches and
        // events.
        bench.reset();
        kit.reset();
        ResetGlobals();
    }

    // A bench with a camera looking down at the graveyard, the cards' rows and the deck, the
    // level running; the bot's switches are the test's (all off here).
    BattleBench& Make(std::vector<TestCard> testCards, std::vector<std::string> deck) {
        Globals();
        // The kit and its cards come before the bench, since BotSystems and UnitRows both read
        // them while the bench's options are put together.
        kit = std::make_unique<BotKit>();
        kit->testCards = std::move(testCards);
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = BotSystems(), .extraUnitRows = kit->UnitRows()});
        kit->deck.SetValue(std::move(deck));
        bench->GetEngine().GetScreen().SetSize(1000, 500);
        hm::engine::SceneObject& cameraObject = bench->GetEngine().Scenes().CreateObject("Battle Camera");
        auto& camera = cameraObject.AddComponent<hm::engine::Camera>();
        camera.SetOrthographic(false);
        // From 10 up and pitched 20 degrees down, the view's centre meets the ground 10 / tan 20,
        // about 27.5, further on, near z 7.5. The graveyard at (2, 0, 4) is less than 3 degrees
        // below that line.
        cameraObject.GetTransform().SetPositionAndRotation({0, 10, -20}, glm::quat(glm::radians(glm::vec3(20.0f, 0.0f, 0.0f))));
        bench->World().CreateEntity().Set(Camera::CameraComponent{.camera = &camera});
        hm::engine::SceneObject& home = bench->GetEngine().Scenes().CreateObject("Graveyard");
        home.GetTransform().SetPosition(kGraveyardPoint);
        // One object stands in for all three points; these tests only look at where zombies are
        // asked for.
        bench->World().CreateEntity().Set(UnitSpawn::GraveyardSpawnPointComponent{
            .zombieSpawnPoint = &home, .boneCollectorSpawnPoint = &home, .megaKnightSpawnPoint = &home});
        Globals().levelRunning.SetValue(true);
        bench->Step(1);
        return *bench;
    }

    Currencies::CurrencyModel& Energy() { return bench->Economy().currencies->Get("Energy"); }
    BotAutoSpawnZombiesSystem& Bot() { return bench->System<BotAutoSpawnZombiesSystem>(); }
    // One bot frame on its own: what it asked the spawner for, this frame.
    std::vector<BattleBench::SpawnArgs> RunBot() {
        // Only the bot is updated, not the whole bench, so its requests are still scheduled and
        // can be read here. They are delivered by the bench's next step.
        Bot().OnUpdate(BattleBench::kFrameTime);
        return bench->EventSet().spawnRequested.ScheduledChanges();
    }

    std::unique_ptr<BattleBench> bench;
};

TEST_F(BotAutoSpawnZombies, SpendsWhatTheEnergyPaysForAtTheGraveyardOrWaitsForAFullBar) {
    Make({{.key = "Walker", .cost = 5}}, {"Walker"});
    const BigDouble limit = Energy().Limit();
    // The accumulating cases below rest on this number: 49 is one short of it, 50 is full.
    ASSERT_TRUE(limit == BigDouble(50)) << "the shipped energy bar";
    struct Case {
        const char* name;
        bool accumulate;
        double energy;
        size_t taps;
        double left;
    };
    // At a cost of 5, 12 energy pays for 2 taps and leaves 2, 4 pays for none, and a full bar of
    // 50 pays for 10. While accumulating, 49 would cover 9 taps but none is made.
    const Case cases[] = {
        {"spends as it comes, leaving the change", false, 12, 2, 2},
        {"one unit short of the cost", false, 4, 0, 4},
        {"accumulating, one unit below the limit", true, 49, 0, 49},
        {"accumulating, at the limit: all of it at once", true, 50, 10, 0},
    };
    Energy().SetAmount(BigDouble::Zero);  // the bar the level starts with would be spent at once
    kit->autoSpawn.SetValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bot is switched on during these frames too. They run before the switch and the
        // energy change, while the bar holds only what the last case left: 2 or 4, below the cost,
        // or 49, still short of the limit it waits for.
        bench->Step(2);  // the last case's requests delivered
        kit->accumulate.SetValue(c.accumulate);
        Energy().SetAmount(BigDouble(c.energy));
        const std::vector<BattleBench::SpawnArgs> taps = RunBot();
        ASSERT_EQ(taps.size(), c.taps);
        // The cost is gone within the bot's own frame, before any zombie has been raised.
        EXPECT_TRUE(Energy().Amount() == BigDouble(c.left)) << Energy().Amount().ToString();
        for (const BattleBench::SpawnArgs& tap : taps) {
            EXPECT_EQ(tap.unitType, "Walker");
            EXPECT_EQ(tap.spawnType, BattleBench::SpawnArgs::SpawnType::SpawnByClick) << "a tap, not a free spawn";
            EXPECT_NEAR(tap.spawnPoint.x, kGraveyardPoint.x, 1e-3);
            EXPECT_NEAR(tap.spawnPoint.z, kGraveyardPoint.z, 1e-3);
        }
        // The bot stops by itself when the energy runs short, rather than tapping until a tap is
        // refused.
        EXPECT_FALSE(kit->rejected.IsScheduled());
    }
    // The last case's taps are still waiting to be delivered. Over all cases that makes 2 + 0 + 0
    // + 10 = 12 zombies.
    bench->Step(3);
    EXPECT_EQ(bench->UnitCount(), 12u) << "every paid tap raised its zombie";
}

TEST_F(BotAutoSpawnZombies, TapsGoThroughEveryCheckOfAPlayersTap) {
    Make({{.key = "Walker", .cost = 5}}, {"Walker"});
    Energy().SetAmount(BigDouble(15));
    bench->Step(30);
    EXPECT_TRUE(kit->rejected.ScheduledChanges().empty());
    EXPECT_EQ(bench->UnitCount(), 0u) << "switched off: nothing";

    kit->autoSpawn.SetValue(true);
    // The bot is not held back by a stopped level: it taps, and the tap's own check refuses.
    Globals().levelRunning.SetValue(false);
    EXPECT_TRUE(RunBot().empty());
    // 15 energy at a cost of 5 gives 3 attempts. The count has to come from the energy held at the
    // start, since refused taps never bring it down.
    ASSERT_EQ(kit->rejected.ScheduledChanges().size(), 3u) << "one refused tap for each cost the energy holds";
    for (const auto& rejection : kit->rejected.ScheduledChanges()) EXPECT_EQ(rejection.reason, Args::kLevelNotRunning);
    EXPECT_TRUE(Energy().Amount() == BigDouble(15)) << "a refused tap pays nothing";
}

TEST_F(BotAutoSpawnZombies, PicksTheStrongestCardTheEnergyBarCanPayFirstInSlotOnATie) {
    struct Case {
        const char* name;
        std::vector<TestCard> cards;
        std::vector<std::string> deck;
        std::string chosen;  // empty: nothing qualifies
        size_t taps;         // of 50 energy
        double left;         // energy after them: the chosen card's cost is paid in the frame it is chosen
    };
    // Scores and taps by case: both ties score 30, and the dearer one wins by its slot, 50 / 10 =
    // 5 taps. Titan's 990 is out of reach at 51, so Brute's 70 beats Weak's 25, 50 / 25 = 2 taps,
    // past an empty slot. Full scores 105 and takes the whole bar in one tap. Titan alone at 60
    // leaves the choice empty.
    const std::vector<Case> cases{
        {"a tie: the first in slot order",
         {{.key = "Tie_A", .cost = 10, .health = 25, .damage = 5}, {.key = "Tie_B", .cost = 5, .health = 20, .damage = 10}},
         {"Tie_A", "Tie_B"},
         "Tie_A",
         5,
         0},
        {"the strongest costs more than the bar holds",
         {{.key = "Weak", .cost = 5}, {.key = "Titan", .cost = 51, .health = 900, .damage = 90},
          {.key = "Brute", .cost = 25, .health = 60, .damage = 10}},
         {"Weak", "Titan", "", "Brute"},
         "Brute",
         2,
         0},
        {"a card costing exactly the limit qualifies",
         {{.key = "Weak", .cost = 5}, {.key = "Full", .cost = 50, .health = 100}},
         {"Full", "Weak"},
         "Full",
         1,
         0},
        {"nothing affordable selects nothing",
         {{.key = "Titan", .cost = 60, .health = 900}},
         {"Titan"},
         "",
         0,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.cards, c.deck);
        kit->autoSpawn.SetValue(true);
        kit->selectType.SetValue(true);
        // Starting from the first row makes the choice visible: Weak has to give way to Brute or
        // Full, and the unaffordable Titan has to be cleared to an empty key.
        kit->zombieType.SetValue(c.cards.front().key);
        bench->Step(1);  // the cost follows the first card
        // Filled after the step, because the bot is already switched on in that frame and may
        // spend from the bar.
        Energy().SetAmount(BigDouble(50));
        const std::vector<BattleBench::SpawnArgs> taps = RunBot();
        EXPECT_EQ(kit->zombieType.Value(), c.chosen);
        ASSERT_EQ(taps.size(), c.taps);
        for (const BattleBench::SpawnArgs& tap : taps) EXPECT_EQ(tap.unitType, c.chosen);
        EXPECT_TRUE(Energy().Amount() == BigDouble(c.left)) << Energy().Amount().ToString();
        // Bench before kit, as in TearDown. Without this, the next Make would replace the kit
        // while the old bench still pointed into it.
        bench.reset();
        kit.reset();
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Bot::Testing

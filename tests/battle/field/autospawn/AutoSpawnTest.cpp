// Auto spawn, the two idle timers and the rank-up bonus on the battle bench.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/field/autospawn/AutoSpawnSystems.h"
#include "battle/field/autospawn/ZombieBonusOnRankUpSystem.h"
#include "battle/field/effects/CurrencyEffectComponents.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn::Testing {
namespace {

using Simulation::Testing::BattleBench;
using Simulation::Testing::FrameProbe;
using SpawnArgs = Simulation::Events::UnitSpawnRequestedEvent::Args;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableFloat;

// Records every spawn request batch, frame by frame.
struct SpawnLog {
    // One entry for each frame in which the probe ran, even when nothing was requested, so the
    // index is the frame number counted from 0.
    std::vector<std::vector<SpawnArgs>> frames;
    // The probe keeps a pointer to this log, so the log has to outlive the bench. The fixtures
    // declare it before the bench, which is therefore destroyed first.
    BattleBench::SystemFactory Probe() {
        return [this](BattleBench& b) {
            auto probe = std::make_shared<FrameProbe>();
            probe->onUpdate = [this, &b] {
                std::vector<SpawnArgs> batch;
                if (b.EventSet().spawnRequested.IsPublished())
                    for (const SpawnArgs& args : b.EventSet().spawnRequested.BatchedChanges()) batch.push_back(args);
                // Stands outside the check for a published event: skipping quiet frames would
                // shift the index of every later one.
                frames.push_back(std::move(batch));
            };
            return probe;
        };
    }
    // Leaves out the entries before fromFrame, so a test can ignore its own set-up frames. A start
    // at or past the end gives 0.
    size_t Count(const std::string& type, size_t fromFrame = 0) const {
        size_t n = 0;
        for (size_t i = fromFrame; i < frames.size(); ++i)
            for (const SpawnArgs& args : frames[i]) n += args.unitType == type ? 1 : 0;
        return n;
    }
};

// Runs the auto spawn system with a probe behind it. A test sets levelRunning first if it wants it
// off, then calls Make and steps the bench; the log then tells in which frame each request could
// be read.
class AutoSpawn : public ::testing::Test {
protected:
    void Make() {
        // Three units every ten seconds. The bench steps 60 frames a second, so one countdown
        // lasts 600 frames.
        Units::UnitDef walker{.key = "Walker",
                              .baseAutoSpawnCount = 3,
                              .baseAutoSpawnTime = 10,
                              .category = "zombie",
                              .behaviour = "zombie",
                              .prefab = "units/Zombie"};
        std::vector<BattleBench::SystemFactory> systems{
            [this](BattleBench& b) {
                return std::make_shared<AutoSpawnZombiesSystem>(
                    AutoSpawnZombiesSystem::Setup{.units = &b.UnitTypes(),
                                                  .unitSpawnRequestedEvent = &b.EventSet().spawnRequested,
                                                  .levelRunning = &levelRunning});
            },
            log.Probe(),
        };
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems), .extraUnitRows = {walker}});
    }

    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = "", .defaultValue = true}};
    SpawnLog log;
    std::unique_ptr<BattleBench> bench;
};

TEST_F(AutoSpawn, BurstOfThreeInThreeFramesThenTheCountdownAgain) {
    Make();
    bench->Step(5);
    // A fresh countdown is over at once: frames 1, 2 and 3 raise, read one frame later.
    EXPECT_EQ(log.Count("Walker"), 3u);
    // Indexes start at 0, so these are the second to fourth steps. They hold what the first three
    // steps raised, one unit each rather than three at once.
    for (size_t frame = 1; frame <= 3; ++frame) EXPECT_EQ(log.frames[frame].size(), 1u) << frame;
    const float progress = bench->System<AutoSpawnZombiesSystem>().Progress();
    EXPECT_GT(progress, 0.0f);
    // A hundredth of ten seconds is 0.1 s, or six frames. A value between 0 and that shows that
    // the countdown has started afresh and is moving.
    EXPECT_LT(progress, 0.01f);

    // 595 frames in all, about 9.9 s, so the ten seconds are not over even when counted from the
    // very first frame.
    bench->Step(590);
    EXPECT_EQ(log.Count("Walker"), 3u) << "still counting down";
    // 615 frames in all. The 15 beyond 600 cover the late start of the second countdown, the three
    // frames of the burst and the frame until the last request is read.
    bench->Step(20);
    EXPECT_EQ(log.Count("Walker"), 6u);
}

TEST_F(AutoSpawn, CountdownPausesWhileTheLevelIsNotRunning) {
    // Set before the first step, because a fresh countdown ends at once: with the level running,
    // these 30 frames would already hold a burst of three.
    levelRunning.SetValue(false);
    Make();
    bench->Step(30);
    EXPECT_EQ(log.Count("Walker"), 0u);
    EXPECT_EQ(bench->System<AutoSpawnZombiesSystem>().Progress(), 0.0f);
    // Still 0, so the countdown has not even been started, and the first burst remains due.
    EXPECT_EQ(bench->UnitTypes().Get("Walker").RemainingAutoSpawnTime(), 0.0f);
}

TEST(SpawnTimers, SecondsSinceTheLastZombieAndWithFullEnergy) {
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = "", .defaultValue = true}};
    GlobalVariableFloat sinceZombie{{.name = "SecondsSinceLastZombieSpawn", .customKey = ""}};
    GlobalVariableFloat whileFull{{.name = "SecondsWhileEnergyIsFull", .customKey = ""}};
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    // The factories and systems refer to the variables above. The bench is declared after them and
    // so is destroyed before them.
    systems.push_back([&](BattleBench& b) {
        return std::make_shared<CalcTimeSinceLastZombieSpawnSystem>(CalcTimeSinceLastZombieSpawnSystem::Setup{
            .levelRunning = &levelRunning, .unitSpawnedEvent = &b.EventSet().spawned, .secondsSinceLastZombieSpawn = &sinceZombie});
    });
    systems.push_back([&](BattleBench& b) {
        return std::make_shared<CalcTimeWhileEnergyIsFullSystem>(
            CalcTimeWhileEnergyIsFullSystem::Setup{.currencies = b.Economy().currencies,
                                                   .levelRunning = &levelRunning,
                                                   .secondsWhileEnergyIsFull = &whileFull,
                                                   .locationKey = &b.Economy().locationKey});
    });
    BattleBench bench({.systems = std::move(systems)});
    Currencies::CurrencyModel& energy = bench.Economy().currencies->Get("Energy");
    // Starts energy below its limit, so the full-energy timer has nothing to count in the first
    // second.
    energy.SetAmount(0);

    // 60 steps of 1/60 s make one second. The tolerance takes up the rounding of 60 float
    // additions.
    bench.Step(60);
    EXPECT_NEAR(sinceZombie.Value(), 1.0f, 1e-3f);
    EXPECT_EQ(whileFull.Value(), 0.0f) << "energy below its limit";
    bench.Place("Zombie", {0, 0, 0});  // the spawned batch is read in the next frame
    bench.Step();
    // Exactly 0: the frame that reads the spawned batch resets the timer and does not add its own
    // time on top.
    EXPECT_EQ(sinceZombie.Value(), 0.0f);
    bench.Place("Civilian", {3, 0, 0});
    bench.Step();
    EXPECT_GT(sinceZombie.Value(), 0.0f) << "a human does not count";

    // Reaching the limit exactly is enough to count as full. The 30 frames give 0.5 s, so none of
    // the time before is included.
    energy.SetAmount(energy.Limit());
    bench.Step(30);
    EXPECT_NEAR(whileFull.Value(), 0.5f, 1e-3f);
    energy.SubtractAmount(1);  // one tap's cost
    bench.Step();
    // Dropping one below the limit sets the timer back to 0 instead of pausing it at 0.5.
    EXPECT_EQ(whileFull.Value(), 0.0f);

    levelRunning.SetValue(false);
    bench.Step(10);
    // The timer had been growing since the civilian was placed, so 0 here means that a stopped
    // level resets it and does not merely hold it.
    EXPECT_EQ(sinceZombie.Value(), 0.0f);
}

// Inputs of length 0, 0.5 and 1 come out with length 1, 1.5 and 2. The zero vector is the edge
// case: it has no direction, and dividing it by its length would give NaN, hence the check for
// finite values first.
TEST(ZombieBonusOffset, LiesOneToTwoUnitsOutEvenFromTheCentre) {
    const glm::vec2 centre = ZombieBonusOnRankUpSystem::BonusOffset({0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
    EXPECT_FLOAT_EQ(glm::length(centre), 1.0f);
    EXPECT_EQ(ZombieBonusOnRankUpSystem::BonusOffset({0.5f, 0.0f}), glm::vec2(1.5f, 0.0f));
    EXPECT_FLOAT_EQ(glm::length(ZombieBonusOnRankUpSystem::BonusOffset({0.0f, -1.0f})), 2.0f);
}

// Joins the rank-up event, the bonus system, the walkability of the field and the label on the
// world canvas. SetUp installs the texts, Make builds the bench and its canvas, and TearDown takes
// them apart in the reverse order.
class ZombieBonus : public ::testing::Test {
protected:
    void SetUp() override {
        texts.MutableItems() = {Foundation::Scripts::Styles::LocalizationDefComponent{
            .key = ZombieBonusOnRankUpSystem::kLabelKey, .english = "+<bonus_zombies> zombies"}};
        // Set through a static call, so it would reach into later tests if TearDown did not reset
        // it.
        Foundation::Scripts::Styles::BindingsLocalizationProvider::SetDataTable(&texts);
    }
    void TearDown() override {
        // The canvas's entity lives in the bench's world: the canvas goes first.
        if (canvas != nullptr) bench->GetEngine().Scenes().DestroyImmediate(*canvas);
        // The bench goes while the text table is still installed; only then is the provider reset.
        bench.reset();
        Foundation::Scripts::Styles::BindingsLocalizationProvider::ResetForTests();
    }
    void Make() {
        std::vector<BattleBench::SystemFactory> systems{
            [this](BattleBench& b) {
                auto bonus = std::make_shared<ZombieBonusOnRankUpSystem>(ZombieBonusOnRankUpSystem::Setup{
                    .quadrantSystem = &b.Field(),
                    .zombieTypeSystem = &zombieType,
                    .levelRunning = &levelRunning,
                    .unitSpawnRequestedEvent = &b.EventSet().spawnRequested,
                    .rankUpEvent = &rankUp,
                    .currencyEffectPrefab = b.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("effects/CurrencyEffect"),
                    .icon = "icons/Zombie"});
                return bonus;
            },
            log.Probe(),
        };
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems)});
        canvas = &bench->GetEngine().Scenes().CreateObject("World UI");
        canvas->AddComponent<hm::engine::RectTransform>();
        canvas->AddComponent<WorldUI::WorldUIParentProvider>();
        // This step already adds a frame to the log, which is why a test that looks at single
        // frames first notes the size of the log.
        bench->Step();
    }

    Foundation::Scripts::Styles::LocalizationDataTable texts;
    // The default decides which unit rises, and the tests count requests for "Zombie" by that
    // name.
    Skerrow::Globals::GlobalVariableString type{{.name = "ZombieType", .customKey = "", .defaultValue = "Zombie"}};
    Skerrow::Globals::GlobalVariableListString deck{{.name = "ZombieDeck", .customKey = ""}};
    // Takes the addresses of deck and type, so both stay declared before it.
    ZombieTypeSystem zombieType{ZombieTypeSystem::Setup{.zombieDeck = &deck, .zombieType = &type}};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = "", .defaultValue = true}};
    Progression::RankUpEvent rankUp{"RankUpEvent"};
    SpawnLog log;
    std::unique_ptr<BattleBench> bench;
    // Not owned: the scene holds the object, and TearDown destroys it there. It stays null until
    // Make has run.
    hm::engine::SceneObject* canvas = nullptr;
};

TEST_F(ZombieBonus, WalkableSpotsOnlyOneEveryTenthOfASecondUnderALabel) {
    Make();
    // No camera on the bench: the centre is the origin. Block the half plane x > 0.
    bench->Field().Block({0.0f, -5.0f}, {5.0f, 5.0f});
    rankUp.NextFrame({.rankNameKey = "Rank_Name_Pack", .bonusEnergy = 0.2f, .bonusZombies = 8});
    const size_t start = log.frames.size();
    // Two frames are about 0.03 s, well short of the first tenth of a second.
    bench->Step(2);
    EXPECT_EQ(log.Count("Zombie", start), 0u) << "the first comes 0.1 s after the rank-up";
    // Eight zombies a tenth of a second apart need 0.8 s, or 48 frames, so 60 more are enough for
    // the whole bonus.
    bench->Step(60);
    const size_t risen = log.Count("Zombie", start);
    EXPECT_GT(risen, 0u);
    EXPECT_LT(risen, 8u) << "spots in the blocked half are dropped";
    for (size_t i = start; i < log.frames.size(); ++i)
        for (const SpawnArgs& args : log.frames[i]) {
            // The blocked area begins at x = 0, so the edge itself is allowed.
            EXPECT_LE(args.spawnPoint.x, 0.0f);
            EXPECT_EQ(args.spawnType, SpawnArgs::SpawnType::RankUpBonus);
            EXPECT_TRUE(args.isRankBonusUnit);
            // Height is left out. With the centre at the origin, the length in x and z is the
            // distance that BonusOffset gave, between 1 and 2, and the small margin is for float
            // rounding.
            const float distance = glm::length(glm::vec2(args.spawnPoint.x, args.spawnPoint.z));
            EXPECT_GE(distance, 1.0f - 1e-4f);
            EXPECT_LE(distance, 2.0f + 1e-4f);
        }

    // The label names the number, whatever rose.
    bool shown = false;
    // Looks for one matching label among all currency effects and skips those without a text. The
    // placeholder is filled with the 8 of the event although fewer zombies rose.
    for (hm::ecs::Entity label : bench->World().With<CurrencyEffects::CurrencyEffectComponent>().Build())
        if (const hm::engine::WorldText* text = label.Get<CurrencyEffects::CurrencyEffectComponent>().amount.Get())
            shown = shown || text->Text() == "+8 zombies";
    EXPECT_TRUE(shown);
}

TEST_F(ZombieBonus, NothingWhileTheLevelIsNotRunning) {
    levelRunning.SetValue(false);
    Make();
    rankUp.NextFrame({.rankNameKey = "Rank_Name_Pack", .bonusEnergy = 0.2f, .bonusZombies = 4});
    // Half a second, longer than the 0.4 s that four zombies would take, so the zero is not just a
    // matter of stopping early.
    bench->Step(30);
    EXPECT_EQ(log.Count("Zombie"), 0u);
    EXPECT_EQ(bench->World().With<CurrencyEffects::CurrencyEffectComponent>().Build().Count(), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn::Testing

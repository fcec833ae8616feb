// The daily-mission trackers of battle events over the battle bench: taps raise zombies, kills
// are told apart by the unit's side and model, a kill of a unit already gone is skipped, and a
// level won counts for the champion only while it stands.
#include <gtest/gtest.h>

#include <memory>

#include "battle/field/missions/DailyMissionsBattleTrackers.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

using Simulation::Testing::BattleBench;
using Simulation::Events::EntityID;
using SpawnType = Simulation::Events::UnitSpawnRequestedEventArgs::SpawnType;

// The mission slot a tracker writes to. DailyMissionStatus is built from the addresses of the two
// variables, so they are declared before it, and a Slot is used where it was made.
struct Slot {
    Skerrow::Globals::GlobalVariableInt progress{{.name = "Progress", .customKey = ""}};
    Skerrow::Globals::GlobalVariableInt status{{.name = "Status", .customKey = ""}};
    DailyMissionStatus slot{&progress, &status};
};

// A bench of the core unit systems with one tracker last, activated on its own slot.
template <class TTracker, class TEvent>
struct TrackerBench {
    // The event comes as a function of the bench and not as a pointer, because it lives in the
    // bench's event set, which does not exist until the bench is built.
    explicit TrackerBench(TEvent* (*event)(BattleBench&), std::int32_t target = 100) {
        auto systems = BattleBench::CoreSystems();
        // The bench calls this factory while it is being constructed. The raw pointer is kept for
        // the test, and the shared one goes to the bench, which runs the system.
        systems.push_back([this, event](BattleBench& b) {
            auto made = std::make_shared<TTracker>(event(b));
            tracker = made.get();
            return made;
        });
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = systems});
        // The tracker pointer is set by now, since the factory ran inside make_unique above.
        // Activating before the first step means that no frame passes uncounted.
        tracker->Activate(target, &slot.slot);
    }
    std::unique_ptr<BattleBench> bench;
    TTracker* tracker = nullptr;
    Slot slot;
};

Simulation::Events::UnitKilledEvent* Killed(BattleBench& b) { return &b.EventSet().killed; }
Simulation::Events::UnitSpawnRequestedEvent* SpawnRequested(BattleBench& b) { return &b.EventSet().spawnRequested; }

// Raises the same five kills for whichever tracker is given and returns the progress it made. The
// default target of 100 is far above five, so reaching the target cannot cut the count short.
template <class TTracker>
std::int32_t CountKills() {
    TrackerBench<TTracker, Simulation::Events::UnitKilledEvent> t(&Killed);
    BattleBench& bench = *t.bench;
    const EntityID civilian = bench.Place("Civilian", {0, 0, 0});
    const EntityID police = bench.Place("Police", {3, 0, 0});
    const EntityID zombie = bench.Place("Zombie", {-3, 0, 0});
    const EntityID gone = bench.Place("Civilian", {0, 0, 3});
    // Removed before its kill is raised, so the id names a unit that is gone by the time the
    // tracker reads the event. The invalid id below never named one.
    bench.Remove(gone);
    for (const EntityID id : {civilian, police, zombie, gone, EntityID::Invalid()})
        bench.EventSet().killed.NextFrame({.targetEntityID = id, .attackerEntityID = zombie});
    // Two steps: the event is delivered at the end of the first frame and read in the second.
    bench.Step(2);
    return t.slot.slot.GetProgress();
}

TEST(DailyMissionsKillTrackers, EachKindCountsItsOwnKillsOfUnitsStillThere) {
    // One and not two: the list holds two civilians, and the removed one must not count. The
    // police and zombie kills must not leak in either.
    EXPECT_EQ(CountKills<DailyMissionsKillCiviliansSystem>(), 1);
    EXPECT_EQ(CountKills<DailyMissionsKillElitesSystem>(), 1);
    EXPECT_EQ(CountKills<DailyMissionsDeadZombiesSystem>(), 1);
}

TEST(DailyMissionsSummonZombiesSystem, CountsOnlyZombiesRaisedByATapUpToTheTarget) {
    TrackerBench<DailyMissionsSummonZombiesSystem, Simulation::Events::UnitSpawnRequestedEvent> t(&SpawnRequested, 2);
    BattleBench& bench = *t.bench;
    // One request of each spawn type in the same frame, all for the same unit, so only the type
    // can explain a progress of 1.
    for (const SpawnType type : {SpawnType::SpawnByClick, SpawnType::RankUpBonus, SpawnType::Unknown, SpawnType::LevelLoad})
        bench.Request({.unitType = "Zombie", .spawnPoint = {0, 0, 0}, .spawnType = type});
    bench.Step(2);
    EXPECT_EQ(t.slot.slot.GetProgress(), 1);
    // Progress stands at 1 of 2, so the first of these three already reaches the target. The other
    // two still count because they come in the same frame: 1 + 3 = 4.
    for (int i = 0; i < 3; ++i) bench.Request({.unitType = "Zombie", .spawnPoint = {1, 0, 0}, .spawnType = SpawnType::SpawnByClick});
    bench.Step(2);
    EXPECT_EQ(t.slot.slot.GetProgress(), 4);  // the whole frame counts
    EXPECT_EQ(t.slot.slot.GetTaskStatus(), DailyMissionsTaskStatus::ReadyToClaim);
    bench.Request({.unitType = "Zombie", .spawnPoint = {1, 0, 0}, .spawnType = SpawnType::SpawnByClick});
    bench.Step(2);
    EXPECT_EQ(t.slot.slot.GetProgress(), 4);  // ready: counting stopped
}

TEST(DailyMissionsKnightAliveSystem, ALevelWonCountsOnlyWithTheChampionStanding) {
    // Declared before the bench so that it outlives the system holding its address: locals are
    // destroyed in reverse order.
    LevelMap::LevelCompletedEvent levelCompleted{"LevelCompletedEvent"};
    auto systems = BattleBench::CoreSystems();
    // Filled in by the factory below when the bench is constructed, so it must not be used before
    // that.
    DailyMissionsKnightAliveSystem* tracker = nullptr;
    systems.push_back([&](BattleBench&) {
        auto made = std::make_shared<DailyMissionsKnightAliveSystem>(&levelCompleted);
        tracker = made.get();
        return made;
    });
    BattleBench bench({.systems = systems});
    Slot slot;
    // A target of 10 keeps the mission open through the three wins, so a count that does not move
    // is due to the champion and not to a finished mission.
    tracker->Activate(10, &slot.slot);
    const auto win = [&] {
        levelCompleted.NextFrame({});
        bench.Step(2);
    };
    win();
    EXPECT_EQ(slot.slot.GetProgress(), 0);  // no champion on the field
    // A bare entity with the behaviour marker and a transform is enough for the tracker; no unit
    // has to be placed through the bench.
    hm::ecs::Entity champion = bench.World().CreateEntity();
    champion.Add<Simulation::Markers::MegaKnightBehaviourMarker>();
    champion.Add<Simulation::Components::TransformComponent>();
    win();
    EXPECT_EQ(slot.slot.GetProgress(), 1);
    // The entity stays in the world with its behaviour marker, so the third win shows that the
    // dead marker alone is enough to stop the count.
    champion.Add<Simulation::Markers::UnitDeadMarker>();
    win();
    EXPECT_EQ(slot.slot.GetProgress(), 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

// The human and zombie state machines on the battle bench, driven by putting state events on the
// units by hand (no state system runs): the escape roll, events that wait for a state that
// handles them, two events in one step, the end of an escape.
#include "battle/units/states/UnitFsmSystems.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "platform/core/Random.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using Systems::UnitStateMachines::HumanDefenderFsmSystem;
using Systems::UnitStateMachines::ZombieFsmSystem;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

// The probability is a percentage from 0 to 100. A row with `spawns` starts in Spawning and stays
// there until SpawningCompleted is put on it; one without it stands in Idle straight after Place,
// which lets most tests put their first event at once.
Units::UnitDef HumanRow(const char* key, float escapeProbability, bool spawns, bool destroyOnEscape) {
    Units::UnitDef row;
    row.key = key;
    row.category = "human";
    row.behaviour = "human_defender";
    row.prefab = "units/Civilian";
    row.baseHealth = 10;
    row.baseSpeed = 2;
    row.escapeProbability = escapeProbability;
    row.spawnAnimation = spawns ? "Spawn" : "";
    row.destroyOnEscape = destroyOnEscape;
    return row;
}

// Spawn, parameters, transform sync and the two machines: nothing else changes the states.
BattleBench::Options MachinesOnly() {
    // The list is kept in a local so that both iterators below come from the same vector. The
    // first three entries are picked by position, so a change to the order of UnitSystems changes
    // what runs here.
    const std::vector<BattleBench::SystemFactory> all = BattleBench::UnitSystems();
    std::vector<BattleBench::SystemFactory> systems(all.begin(), all.begin() + 3);
    systems.push_back([](BattleBench&) { return std::make_shared<HumanDefenderFsmSystem>(); });
    systems.push_back([](BattleBench&) { return std::make_shared<ZombieFsmSystem>(); });
    return {.systems = systems,
            .extraUnitRows = {HumanRow("Brave", 0, false, false), HumanRow("Coward", 100, false, false),
                              HumanRow("Waverer", 50, false, false), HumanRow("Riser", 0, true, false),
                              HumanRow("Vanisher", 0, false, true)}};
}

// How many machine states the unit carries (never more than one).
int StateCount(BattleBench& bench, EntityID id) {
    hm::ecs::World& w = bench.World();
    // Each Has adds 0 or 1. A state left out of this sum would go uncounted, so a new machine
    // state has to be added here for the one-state checks to keep their meaning.
    return w.Has<S::Spawning>(id) + w.Has<S::Idle>(id) + w.Has<S::Stunned>(id) + w.Has<S::Escape>(id) +
           w.Has<S::SearchingEnemy>(id) + w.Has<S::Patrolling>(id) + w.Has<S::FollowingEnemy>(id) +
           w.Has<S::SmartFollowingEnemy>(id) + w.Has<S::AttackingEnemy>(id) + w.Has<S::Reloading>(id) +
           w.Has<S::Dead>(id) + w.Has<S::Disabled>(id) + w.Has<S::Destroy>(id) + w.Has<S::Enabled>(id);
}

class UnitMachines : public ::testing::Test {
protected:
    template <class T>
    bool Has(EntityID id) {
        return bench.World().Has<T>(id);
    }
    // The default argument serves events without data, as in `Put<E::Stun>(id)`; for events with
    // data the type is deduced from the argument. The machines see the event at the next Step.
    template <class TEvent>
    void Put(EntityID id, TEvent event = {}) {
        bench.World().Set(id, event);
    }

    BattleBench bench{MachinesOnly()};
};

TEST_F(UnitMachines, TheFirstSightingUsesTheOncePerLifeEscapeRoll) {
    const EntityID zombie = bench.Place("Zombie", {5, 0, 5});
    const hm::ecs::Entity target(&bench.World(), zombie);
    struct Case {
        const char* key;
        bool flees;
    };
    // Probabilities of 0 and 100 make the outcome certain, so this test needs no scripted random
    // numbers.
    for (const Case c : {Case{"Brave", false}, Case{"Coward", true}}) {
        const EntityID human = bench.Place(c.key, {0, 0, 0});
        ASSERT_TRUE(Has<S::Idle>(human)) << c.key;
        EXPECT_EQ(Has<UnitFsmSystemMarkers::CanEscape>(human), c.flees) << "set only for a probability above 0";
        // A direction other than zero, so that the zero expected after the transition shows that
        // it was reset.
        bench.Get<UnitComponent>(human).moveDirection = {1, 0, 0};
        Put(human, E::EnemyFound{target});
        bench.Step();
        EXPECT_EQ(Has<S::Escape>(human), c.flees) << c.key;
        EXPECT_EQ(Has<S::SmartFollowingEnemy>(human), !c.flees) << c.key;
        if (!c.flees) {
            EXPECT_EQ(bench.Get<S::SmartFollowingEnemy>(human).targetEntity, target);
        }
        // Gone on both paths: Brave never had the marker, and Coward lost it with the sighting.
        EXPECT_FALSE(Has<UnitFsmSystemMarkers::CanEscape>(human));
        EXPECT_EQ(bench.Get<UnitComponent>(human).moveDirection, glm::vec3(0.0f)) << "cleaned up";
        EXPECT_EQ(StateCount(bench, human), 1);
    }
}

TEST_F(UnitMachines, AFailedEscapeRollIsNeverRolledAgain) {
    const EntityID zombie = bench.Place("Zombie", {5, 0, 5});
    const EntityID human = bench.Place("Waverer", {0, 0, 0});
    hm::core::ScriptedRandom random({0.99f, 0.0f});  // fails 50 %, then would succeed
    // Installed after both units are placed, so that no draw made while placing can use up the two
    // values. A second roll would take 0.0, succeed, and show up as Escape at the last check.
    hm::core::ScopedRng scoped(random);
    Put(human, E::EnemyFound{hm::ecs::Entity(&bench.World(), zombie)});
    bench.Step();
    ASSERT_TRUE(Has<S::SmartFollowingEnemy>(human));
    Put(human, E::EnemyLost{});
    bench.Step();
    ASSERT_TRUE(Has<S::Idle>(human));
    Put(human, E::EnemyFound{hm::ecs::Entity(&bench.World(), zombie)});
    bench.Step();
    EXPECT_TRUE(Has<S::SmartFollowingEnemy>(human)) << "no second roll";
}

TEST_F(UnitMachines, AnEventWaitsForAStateThatHandlesIt) {
    // A stun during the spawn animation stuns the human once it stands idle.
    const EntityID riser = bench.Place("Riser", {0, 0, 0});
    ASSERT_TRUE(Has<S::Spawning>(riser));
    // The event is a component on the unit, so it stays there through steps in which the current
    // state has no transition for it.
    Put<E::Stun>(riser);
    bench.Step(3);
    EXPECT_TRUE(Has<S::Spawning>(riser));
    Put<E::SpawningCompleted>(riser);
    bench.Step();
    EXPECT_TRUE(Has<S::Idle>(riser));
    // One transition per step: the step before led from Spawning to Idle, and only this one lets
    // Idle take the waiting stun.
    bench.Step();
    EXPECT_TRUE(Has<S::Stunned>(riser));
    EXPECT_FALSE(Has<E::Stun>(riser));

    // A zombie never consumes a stun.
    const EntityID zombie = bench.Place("Zombie", {5, 0, 5});
    Put<E::SpawningCompleted>(zombie);
    bench.Step();
    ASSERT_TRUE(Has<S::SearchingEnemy>(zombie));
    Put<E::Stun>(zombie);
    bench.Step(5);
    EXPECT_TRUE(Has<S::SearchingEnemy>(zombie));
    EXPECT_TRUE(Has<E::Stun>(zombie));

    // Killed while enabled: Activate leads to Idle, the next step to Dead.
    const EntityID human = bench.Place("Brave", {-5, 0, 0});
    // Disable and Enable go in separate steps, because Enable is meant for the Disabled state that
    // the first step leads to.
    Put<E::Disable>(human);
    bench.Step();
    Put<E::Enable>(human);
    bench.Step();
    ASSERT_TRUE(Has<S::Enabled>(human));
    Put<E::Died>(human);
    bench.Step(3);
    EXPECT_TRUE(Has<S::Enabled>(human));
    Put<E::Activate>(human);
    bench.Step();
    EXPECT_TRUE(Has<S::Idle>(human));
    bench.Step();
    EXPECT_TRUE(Has<S::Dead>(human));
}

TEST_F(UnitMachines, TwoEventsOutOfAStateTakeTheFirstTransitionAndLeaveOneState) {
    // Idle tries Disable before Died: Disabled first, Dead at the next step.
    const EntityID human = bench.Place("Brave", {0, 0, 0});
    // Died is put first and still loses, so the order of the transitions decides, not the order in
    // which the events arrive.
    Put<E::Died>(human);
    Put<E::Disable>(human);
    bench.Step();
    EXPECT_TRUE(Has<S::Disabled>(human));
    EXPECT_EQ(StateCount(bench, human), 1);
    // The event that lost is not dropped. Disabled handles it too, which gives Dead one step
    // later.
    EXPECT_TRUE(Has<E::Died>(human));
    bench.Step();
    EXPECT_TRUE(Has<S::Dead>(human));
    EXPECT_EQ(StateCount(bench, human), 1);

    // A zombie attacking: OutOfShots (registered before Died) first, then Dead.
    const EntityID zombie = bench.Place("Zombie", {5, 0, 5});
    // No state system runs to end the spawn, so the state is swapped by hand. The old one has to
    // go first, or the zombie would carry two states at once.
    bench.World().Remove<S::Spawning>(zombie);
    bench.World().Set(zombie, S::AttackingEnemy{hm::ecs::Entity(&bench.World(), human)});
    bench.Step();
    Put<E::Died>(zombie);
    Put<E::OutOfShots>(zombie);
    bench.Step();
    EXPECT_TRUE(Has<S::Reloading>(zombie));
    EXPECT_EQ(StateCount(bench, zombie), 1);
    bench.Step();
    EXPECT_TRUE(Has<S::Dead>(zombie));
    EXPECT_EQ(StateCount(bench, zombie), 1);
}

TEST_F(UnitMachines, AnEscapeEndsIdleOrInRemoval) {
    // The two rows differ only in destroyOnEscape. Both have an escape probability of 0, so Escape
    // is set by hand below instead of being reached through a sighting.
    for (const char* key : {"Brave", "Vanisher"}) {
        const EntityID human = bench.Place(key, {0, 0, 0});
        bench.World().Remove<S::Idle>(human);
        bench.World().Set(human, S::Escape{});
        bench.Step();
        Put<E::EscapeCompleted>(human);
        bench.Step();
        // The expected end follows the marker on the unit: with it the escape leads to Destroy,
        // without it back to Idle.
        const bool vanishes = Has<UnitFsmSystemMarkers::DestroyOnEscape>(human);
        EXPECT_EQ(Has<S::Destroy>(human), vanishes) << key;
        EXPECT_EQ(Has<S::Idle>(human), !vanishes) << key;
        EXPECT_FALSE(Has<S::Escape>(human));
        bench.Remove(human);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

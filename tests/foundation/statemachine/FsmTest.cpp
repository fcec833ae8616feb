#include "foundation/statemachine/Fsm.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Skerrow::StateMachine {
namespace {

using hm::ecs::Entity;

struct Unit {};
struct A {
    int value = 0;
};
struct B {
    int value = 0;
};
struct C {};
struct D {};
struct E {
    int value = 0;
};
struct E1 {};
struct E2 {};

using Journal = std::vector<std::string>;

class FsmTest : public ::testing::Test {
protected:
    FsmTest() : fsm(world.With<Unit>().Build(), [this](Entity) { ++changes; }) {}

    // A system's update: one Execute, then the refresh the framework makes after the system.
    void Step() {
        fsm.Execute();
        world.Refresh();
    }
    std::function<void(Entity)> Log(std::string text) {
        return [this, text](Entity) { journal.push_back(text); };
    }
    Entity Spawn() {
        Entity e = world.CreateEntity();
        e.Add<Unit>();
        return e;
    }

    hm::ecs::World world;
    Journal journal;
    int changes = 0;
    Fsm fsm;
};

TEST_F(FsmTest, EnterAndExitActionsLagOneExecuteBehindTheTransition) {
    fsm.AtState<A>().OnEnter(Log("A.enter")).OnExit(Log("A.exit")).Transition<E, B>([](E& e) { return B{e.value}; });
    fsm.AtState<B>().OnEnter(Log("B.enter")).OnExit(Log("B.exit"));
    Entity unit = Spawn();
    unit.Add<A>();
    world.Refresh();

    Step();
    EXPECT_EQ(journal, Journal{"A.enter"});
    EXPECT_TRUE(unit.Has<Fsm::StateProcessed<A>>());
    Step();
    EXPECT_EQ(journal, Journal{"A.enter"});  // nothing changed, nothing runs

    unit.Add<E>(E{7});
    world.Refresh();
    Step();
    EXPECT_FALSE(unit.Has<A>());
    EXPECT_FALSE(unit.Has<E>());
    EXPECT_EQ(unit.Get<B>().value, 7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(journal, Journal{"A.enter"});  // the actions come one Execute later

    Step();
    EXPECT_EQ(journal, (Journal{"A.enter", "A.exit", "B.enter"}));
    EXPECT_FALSE(unit.Has<Fsm::StateProcessed<A>>());
    EXPECT_TRUE(unit.Has<Fsm::StateProcessed<B>>());
}

TEST_F(FsmTest, DueActionsRunInStateRegistrationOrder) {
    fsm.AtState<B>().OnEnter(Log("B.enter"));
    fsm.AtState<A>().OnExit(Log("A.exit")).Transition<E, B>([](E&) { return B{}; });
    Entity unit = Spawn();
    unit.Add<A>();
    world.Refresh();
    Step();
    unit.Add<E>();
    world.Refresh();
    Step();
    Step();
    EXPECT_EQ(journal, (Journal{"B.enter", "A.exit"}));  // the new state's enter first
}

// With two events for its state an entity takes the first transition registered; the other
// event waits for a state that handles it, and the entity never carries two states.
TEST_F(FsmTest, AnEntityWithTwoEventsTakesTheFirstTransitionOnly) {
    fsm.AtState<A>().OnExit(Log("A.exit"))
        .Transition<E1, B>([](E1&) { return B{1}; })
        .Transition<E2, C>([](E2&) { return C{}; });
    fsm.AtState<B>().OnEnter(Log("B.enter")).Transition<E2, C>([](E2&) { return C{}; });
    fsm.AtState<C>().OnEnter(Log("C.enter"));
    Entity unit = Spawn();
    unit.Add<A>();
    unit.Add<E1>();
    unit.Add<E2>();
    world.Refresh();
    Step();
    EXPECT_TRUE(unit.Has<B>());
    EXPECT_FALSE(unit.Has<C>());
    EXPECT_FALSE(unit.Has<A>());
    EXPECT_FALSE(unit.Has<E1>());
    EXPECT_TRUE(unit.Has<E2>());
    EXPECT_EQ(changes, 1);
    journal.clear();
    Step();  // B now handles the waiting event
    EXPECT_EQ(journal, (Journal{"A.exit", "B.enter"}));
    EXPECT_TRUE(unit.Has<C>());
    EXPECT_FALSE(unit.Has<B>());
    EXPECT_FALSE(unit.Has<E2>());
    EXPECT_EQ(changes, 2);
}

TEST_F(FsmTest, AnEventWithoutTransitionStaysUntilAStateHandlesIt) {
    fsm.AtState<D>().Transition<E2, A>([](E2&) { return A{}; });
    fsm.AtState<A>().Transition<E, B>([](E& e) { return B{e.value}; });
    Entity unit = Spawn();
    unit.Add<D>();
    unit.Add<E>(E{5});
    world.Refresh();
    Step();
    Step();
    EXPECT_TRUE(unit.Has<D>());
    EXPECT_EQ(unit.Get<E>().value, 5);
    EXPECT_EQ(changes, 0);

    unit.Add<E2>();
    world.Refresh();
    Step();  // D on E2: now in A, still carrying E; transitions do not chain within one Execute
    EXPECT_TRUE(unit.Has<A>());
    EXPECT_TRUE(unit.Has<E>());
    Step();  // the first Execute in A handles the waiting event at once
    EXPECT_EQ(unit.Get<B>().value, 5);
    EXPECT_FALSE(unit.Has<E>());
    EXPECT_EQ(changes, 2);
}

TEST_F(FsmTest, ActionsOfOneStateAddUpAndTheStateRunsOnce) {
    fsm.AtState<A>().OnEnter(Log("first"));
    fsm.AtState<A>().OnEnter(Log("second")).OnExit(Log("exit"));
    Entity unit = Spawn();
    unit.Add<A>();
    world.Refresh();
    Step();
    EXPECT_EQ(journal, (Journal{"first", "second"}));
    unit.Remove<A>();  // changed by other code: picked up like a transition
    world.Refresh();
    Step();
    EXPECT_EQ(journal, (Journal{"first", "second", "exit"}));
}

TEST_F(FsmTest, CustomTransitionsChooseTheNextStateOrNone) {
    fsm.AtState<A>().OnExit(Log("A.exit")).Transition<E>([](E& e, Entity unit) {
        if (e.value > 0) unit.Set(B{e.value});
    });
    Entity escapes = Spawn();
    Entity stays = Spawn();
    for (auto [unit, value] : {std::pair{escapes, 3}, std::pair{stays, 0}}) {
        unit.Add<A>();
        unit.Add<E>(E{value});
    }
    world.Refresh();
    Step();  // enters A and transitions in the same Execute: the filters were built before
    EXPECT_EQ(escapes.Get<B>().value, 3);
    EXPECT_FALSE(stays.Has<A>());
    EXPECT_FALSE(stays.Has<B>());
    EXPECT_EQ(changes, 2);
    Step();
    EXPECT_EQ(journal, (Journal{"A.exit", "A.exit"}));
}

TEST_F(FsmTest, ATransitionToItsOwnStateRunsNoActions) {
    fsm.AtState<A>().OnEnter(Log("enter")).OnExit(Log("exit")).Transition<E, A>([](E& e) { return A{e.value}; });
    Entity unit = Spawn();
    unit.Add<A>();
    world.Refresh();
    Step();
    unit.Add<E>(E{9});
    world.Refresh();
    Step();
    Step();
    EXPECT_EQ(unit.Get<A>().value, 9);
    EXPECT_EQ(journal, Journal{"enter"});
    EXPECT_EQ(changes, 1);
}

TEST_F(FsmTest, EntitiesThatLeaveTheWorldOrTheBaseFilterGetNoExitActions) {
    fsm.AtState<A>().OnExit(Log("exit"));
    Entity destroyed = Spawn();
    Entity leaves = Spawn();
    destroyed.Add<A>();
    leaves.Add<A>();
    world.Refresh();
    Step();
    destroyed.Destroy();
    leaves.Remove<Unit>();
    leaves.Remove<A>();
    world.Refresh();
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(FsmTest, FailuresPropagateAndMisuseIsRejected) {
    fsm.AtState<A>().OnEnter([](Entity) { throw std::runtime_error("enter failed"); });
    Entity unit = Spawn();
    unit.Add<A>();
    world.Refresh();
    EXPECT_THROW(fsm.Execute(), std::runtime_error);

    Fsm reentrant(world.With<Unit>().Build(), [](Entity) {});
    reentrant.AtState<B>().OnEnter([&](Entity) { reentrant.AtState<C>(); });
    Spawn().Add<B>();
    world.Refresh();
    EXPECT_THROW(reentrant.Execute(), hm::core::InvalidOperationException);

    EXPECT_THROW(Fsm(world.With<Unit>().Build(), nullptr), hm::core::ArgumentNullException);
}

// Events put on by a system before the machine's system are handled in that frame, those put on
// after it in the next frame.
TEST(FsmInAFrame, EventsFromEarlierSystemsAreHandledTheSameFrame) {
    struct Raise final : hm::ecs::UpdateSystem {
        explicit Raise(bool second) : second(second) {}
        void OnUpdate(float) override {
            for (Entity unit : World().With<Unit>().Build()) {
                if (second) unit.Set(E2{}); else unit.Set(E1{});
            }
        }
        bool second;
    };
    struct Machine final : hm::ecs::UpdateSystem {
        void OnAwake() override {
            fsm.emplace(World().With<Unit>().Build(), [](Entity) {});
            fsm->AtState<A>().Transition<E1, B>([](E1&) { return B{}; });
            fsm->AtState<B>().Transition<E2, C>([](E2&) { return C{}; });
        }
        void OnUpdate(float) override { fsm->Execute(); }
        std::optional<Fsm> fsm;
    };
    hm::ecs::World world;
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
    group.Add<Raise>(false);
    group.Add<Machine>();
    group.Add<Raise>(true);
    Entity unit = world.CreateEntity();
    unit.Add<Unit>();
    unit.Add<A>();
    world.Update(0.f);
    EXPECT_TRUE(unit.Has<B>());  // E1 came before the machine
    EXPECT_TRUE(unit.Has<E2>());  // E2 came after it and waits
    world.Update(0.f);
    EXPECT_TRUE(unit.Has<C>());
}

}  // namespace
}  // namespace Skerrow::StateMachine

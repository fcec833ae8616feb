#pragma once
// One state machine over many entities: a state is a component type (an entity is in state Idle
// while it carries Idle), and so is an event (a system puts EnemyFound on a unit to make it
// react). A system builds its machine once, when created, and calls Execute once per update:
//
//   fsm.emplace(World().With<ZombieBehaviourMarker>().Build(), CleanUp);
//   fsm->AtState<SearchingEnemy>()
//       .OnEnter(PlayWalk)
//       .Transition<EnemyFound, FollowingEnemy>([](EnemyFound& e) { return FollowingEnemy{e.targetEntity}; })
//       .Transition<Died, Dead>([](Died&) { return Dead{}; });
//
// Execute runs every state's enter and exit actions (in state registration order), then every
// transition (in registration order). Filters change only at the world's refresh, so within one
// Execute everything sees the entities as they were when the owning system started:
// - enter and exit actions run one Execute after the state was gained or lost, whoever changed it;
// - the first transition (in registration order) whose state and event the entity has fires; a
//   later one of the same state finds the state gone and waits with its event, so an entity with
//   two events for its state takes the first and never carries two states;
// - transitions never chain within one Execute;
// - an event no transition of the current state names stays until a state that has one.
// StateProcessed<S> is on an entity exactly while S's enter actions have run and its exit actions
// have not. An entity that is destroyed or leaves the base filter gets no exit actions.
//
// Registration must be complete before Execute; registering during Execute throws
// InvalidOperationException. Exceptions of actions and transitions propagate out of Execute.
// The machine keeps references to itself in its runners: it cannot be copied or moved.

#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/statemachine/FsmTransition.h"
#include "platform/ecs/World.h"

namespace Skerrow::StateMachine {

template <class TState>
class FsmStateBuilder;

class Fsm {
public:
    using EntityCallback = std::function<void(hm::ecs::Entity)>;

    // Marker: the enter actions of TState have run for the entity and its exit actions not yet.
    template <class TState>
    struct StateProcessed {};

    // Throws ArgumentNullException when onStateChanged is empty: every transition calls it.
    Fsm(hm::ecs::Filter& baseFilter, EntityCallback onStateChanged);
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    // Registers TState once; each call returns a new builder adding to the same state.
    template <class TState>
    FsmStateBuilder<TState> AtState();

    void Execute();

private:
    template <class TState>
    friend class FsmStateBuilder;

    using Chain = std::vector<EntityCallback>;

    void RequireNotExecuting() const;
    const Chain& ChainOf(const std::unordered_map<hm::ecs::ComponentTypeId, Chain>& chains,
                         hm::ecs::ComponentTypeId state) const;

    template <class TState>
    void RegisterState();
    template <class TState>
    void RegisterStateEnterCallback(EntityCallback callback) {
        RequireNotExecuting();
        onStateEnter[hm::ecs::ComponentId<TState>()].push_back(std::move(callback));
    }
    template <class TState>
    void RegisterStateExitCallback(EntityCallback callback) {
        RequireNotExecuting();
        onStateExit[hm::ecs::ComponentId<TState>()].push_back(std::move(callback));
    }
    template <class TState, class TEvent, class TNextState>
    void RegisterTransition(FsmTransition<TEvent, TNextState> transition);
    template <class TState, class TEvent>
    void RegisterTransition(FsmTransitionCustom<TEvent> transition);

    hm::ecs::Filter* baseFilter;
    EntityCallback onStateChanged;
    std::vector<std::function<void()>> stateRunners;
    std::vector<std::function<void()>> transitionRunners;
    std::set<hm::ecs::ComponentTypeId> registeredStates;
    std::unordered_map<hm::ecs::ComponentTypeId, Chain> onStateEnter;
    std::unordered_map<hm::ecs::ComponentTypeId, Chain> onStateExit;
    bool executing = false;
};

}  // namespace Skerrow::StateMachine

#include "foundation/statemachine/FsmStateBuilder.h"

namespace Skerrow::StateMachine {

template <class TState>
FsmStateBuilder<TState> Fsm::AtState() {
    RegisterState<TState>();
    return FsmStateBuilder<TState>(*this);
}

template <class TState>
void Fsm::RegisterState() {
    RequireNotExecuting();
    const hm::ecs::ComponentTypeId state = hm::ecs::ComponentId<TState>();
    if (!registeredStates.insert(state).second) return;
    hm::ecs::Filter& enter = baseFilter->With<TState>().template Without<StateProcessed<TState>>().Build();
    hm::ecs::Filter& exit = baseFilter->Without<TState>().template With<StateProcessed<TState>>().Build();
    stateRunners.push_back([this, state, &enter, &exit] {
        if (!enter.IsEmpty()) {
            const Chain& chain = ChainOf(onStateEnter, state);
            for (hm::ecs::Entity entity : enter) {
                entity.Add<StateProcessed<TState>>();
                for (const EntityCallback& callback : chain) callback(entity);
            }
        }
        if (!exit.IsEmpty()) {
            const Chain& chain = ChainOf(onStateExit, state);
            for (hm::ecs::Entity entity : exit) {
                entity.Remove<StateProcessed<TState>>();
                for (const EntityCallback& callback : chain) callback(entity);
            }
        }
    });
}

template <class TState, class TEvent, class TNextState>
void Fsm::RegisterTransition(FsmTransition<TEvent, TNextState> transition) {
    RequireNotExecuting();
    hm::ecs::Filter& filter = baseFilter->With<TState, TEvent>().Build();
    transitionRunners.push_back([this, &filter, transition = std::move(transition)] {
        for (hm::ecs::Entity entity : filter) {
            // A second runner for the same state and event finds the event consumed; one for
            // another event of the state finds the state left by an earlier transition.
            TEvent* event = entity.TryGet<TEvent>();
            if (!event || !entity.Has<TState>()) continue;
            TNextState next = transition(*event);
            entity.Remove<TState>();
            entity.Remove<TEvent>();
            entity.Set<TNextState>(std::move(next));
            onStateChanged(entity);
        }
    });
}

template <class TState, class TEvent>
void Fsm::RegisterTransition(FsmTransitionCustom<TEvent> transition) {
    RequireNotExecuting();
    hm::ecs::Filter& filter = baseFilter->With<TState, TEvent>().Build();
    transitionRunners.push_back([this, &filter, transition = std::move(transition)] {
        for (hm::ecs::Entity entity : filter) {
            TEvent* event = entity.TryGet<TEvent>();
            if (!event || !entity.Has<TState>()) continue;
            transition(*event, entity);
            entity.Remove<TState>();
            entity.Remove<TEvent>();
            onStateChanged(entity);
        }
    });
}

}  // namespace Skerrow::StateMachine

/*
 * Builds the transition tables of the human and zombie machines and steps them once per update.
 * Each OnAwake creates a machine over the units with its behaviour marker, then registers enter
 * and exit actions and the transitions that turn a waiting event into the next state. Events
 * arrive from the state systems, such as OutOfShots from the attack, and the state chosen here
 * decides which of those systems works on the unit next. Registration order is behaviour, so
 * moving a line can change which event wins.
 */
#include "battle/units/states/UnitFsmSystems.h"

#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/AnimationFsmExtensions.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/world/PercentUtils.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStateMachines {

using namespace Components;
using Markers::HumanDefenderBehaviourMarker;
using Markers::ZombieBehaviourMarker;
using Units::AnimationFsmExtensions;
using Anim = AnimationFsmExtensions::UnitAnimations;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

namespace {

void Stop(hm::ecs::Entity entity) {
    // The machines' base filters ask for a behaviour marker alone, so the unit component is looked
    // up rather than assumed.
    if (UnitComponent* unit = entity.TryGet<UnitComponent>()) {
        unit->moveDirection = glm::vec3(0.0f);
        unit->lookDirection = glm::vec3(0.0f);
        unit->moveSpeedMultiplier = 0.0f;
    }
}

// Makes a transition that ignores the event's content and enters a default-built TNext. States
// that carry a target need their own lambda, since this one would leave targetEntity empty.
template <class TNext, class TEvent>
Skerrow::StateMachine::FsmTransition<TEvent, TNext> To() {
    return [](TEvent&) { return TNext{}; };
}

// The human's first sighting: flee once per life when the roll says so, else close in.
void OnEnemyFound(E::EnemyFound& found, hm::ecs::Entity entity) {
    if (const auto* canEscape = entity.TryGet<UnitFsmSystemMarkers::CanEscape>()) {
        // Copied before the Remove below, because canEscape points into the component being
        // removed.
        const float probability = canEscape->escapeProbability;
        entity.Remove<UnitFsmSystemMarkers::CanEscape>();
        if (PercentUtils::Roll(probability)) {
            entity.Set(S::Escape{});
            return;
        }
    }
    entity.Set(S::SmartFollowingEnemy{found.targetEntity});
}

// Destroy is not registered with the machine, so no transition leads out of it; the Idle branch
// puts the unit back under the table.
void OnEscapeCompleted(E::EscapeCompleted&, hm::ecs::Entity entity) {
    if (entity.Has<UnitFsmSystemMarkers::DestroyOnEscape>())
        entity.Set(S::Destroy{});
    else
        entity.Set(S::Idle{});
}

}  // namespace

// ---- Human defenders ----

void HumanDefenderFsmSystem::CleanUp(hm::ecs::Entity entity) { Stop(entity); }

// Must run before the first OnUpdate, which uses stateMachine without a check.
void HumanDefenderFsmSystem::OnAwake() {
    using Ext = AnimationFsmExtensions;
    using Skerrow::StateMachine::FsmTransitionCustom;
    hm::ecs::Filter& baseFilter = World().With<HumanDefenderBehaviourMarker>().Build();
    stateMachine = std::make_unique<Skerrow::StateMachine::Fsm>(baseFilter, CleanUp);
    Skerrow::StateMachine::Fsm& fsm = *stateMachine;

    // States in registration order: their enter and exit actions run in this order within a step.
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Idle>(), &Anim::Idle, true);
    // With false the clip starts at 0; Idle and Patrolling pass true and start at a random point,
    // so units entering together do not move in step.
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Stunned>(), &Anim::Stun, false);
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Patrolling>(), &Anim::Walk, true);
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Escape>(), &Anim::Escape, false);
    // The helper registers its own exit action for the dynamic walk markers; this one for Agro
    // comes on top of it.
    Ext::OnEnterPlayUnitDynamicWalkAnimation(fsm.AtState<S::SmartFollowingEnemy>())
        .OnExit([](hm::ecs::Entity entity) { entity.Remove<UnitFsmSystemMarkers::Agro>(); });
    Ext::OnEnterPlayUnitDynamicAttackAnimation(fsm.AtState<S::AttackingEnemy>());
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Reloading>(), &Anim::Reloading, false);
    // Dead gets an enter action but no transitions below, so it is final for the machine.
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Dead>(), &Anim::Die, false);
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Disabled>(), &Anim::Disable, false);
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Enabled>(), &Anim::Enable, false);
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Spawning>(), &Anim::Spawn, false);

    // A custom transition sets the next state on the entity itself, which lets one event lead to
    // two different states. Idle and Patrolling share this one.
    const FsmTransitionCustom<E::EnemyFound> enemyFound = OnEnemyFound;
    // Transitions in registration order: the order a step tries them.
    fsm.AtState<S::Idle>()
        .Transition(To<S::Disabled, E::Disable>())
        .Transition(To<S::Patrolling, E::StartedPatrolling>())
        .Transition(enemyFound)
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Dead, E::Died>());
    // Activate leads to Idle whatever the unit did before the stun, so an earlier target is
    // forgotten and has to be found again.
    fsm.AtState<S::Stunned>()
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>())
        .Transition(To<S::Idle, E::Activate>());
    // EnemyFound comes first: a sighting and a Stun in the same step start the chase or the
    // flight, and the Stun is handled from there one step later.
    fsm.AtState<S::Patrolling>()
        .Transition(enemyFound)
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>())
        .Transition(To<S::Idle, E::Stay>());
    // EnemyFound is not handled here, so a sighting does not turn a fleeing unit round.
    fsm.AtState<S::Escape>()
        .Transition(FsmTransitionCustom<E::EscapeCompleted>(OnEscapeCompleted))
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>());
    // EnemyLost stands before CanAttackEnemy, so with both waiting the unit goes to Idle instead
    // of attacking.
    fsm.AtState<S::SmartFollowingEnemy>()
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Idle, E::EnemyLost>())
        .Transition(Skerrow::StateMachine::FsmTransition<E::CanAttackEnemy, S::AttackingEnemy>(
            [](E::CanAttackEnemy& event) { return S::AttackingEnemy{event.targetEntity}; }))
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>());
    fsm.AtState<S::AttackingEnemy>()
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Idle, E::EnemyLost>())
        .Transition(To<S::Reloading, E::OutOfShots>())
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>());
    // A finished reload goes to Idle, not back to the attack; the next target comes with a new
    // EnemyFound.
    fsm.AtState<S::Reloading>()
        .Transition(To<S::Stunned, E::Stun>())
        .Transition(To<S::Idle, E::ReloadCompleted>())
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>());
    fsm.AtState<S::Disabled>()
        .Transition(To<S::Enabled, E::Enable>())
        .Transition(To<S::Dead, E::Died>());
    // The Activate handled here is set by UnitEnableSystem when the enable time has run out.
    fsm.AtState<S::Enabled>().Transition(To<S::Idle, E::Activate>());
    fsm.AtState<S::Spawning>()
        .Transition(To<S::Idle, E::SpawningCompleted>())
        .Transition(To<S::Dead, E::Died>())
        .Transition(To<S::Disabled, E::Disable>());
}

void HumanDefenderFsmSystem::OnUpdate(float) { stateMachine->Execute(); }

// ---- Zombies ----

void ZombieFsmSystem::CleanUp(hm::ecs::Entity entity) { Stop(entity); }

// Here each state's actions and transitions are registered in one chain, so the state order and
// the transition order are both read from top to bottom.
void ZombieFsmSystem::OnAwake() {
    using Ext = AnimationFsmExtensions;
    hm::ecs::Filter& baseFilter = World().With<ZombieBehaviourMarker>().Build();
    stateMachine = std::make_unique<Skerrow::StateMachine::Fsm>(baseFilter, CleanUp);
    Skerrow::StateMachine::Fsm& fsm = *stateMachine;

    // A zombie has no Idle: it starts searching as soon as it has spawned, and losing an enemy or
    // ending a reload brings it back to the search.
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Spawning>(), &Anim::Spawn, false)
        .Transition(To<S::SearchingEnemy, E::SpawningCompleted>())
        .Transition(To<S::Dead, E::Died>());
    Ext::OnEnterPlayUnitDynamicWalkAnimation(fsm.AtState<S::SearchingEnemy>())
        .Transition(Skerrow::StateMachine::FsmTransition<E::EnemyFound, S::FollowingEnemy>(
            [](E::EnemyFound& event) { return S::FollowingEnemy{event.targetEntity}; }))
        .Transition(To<S::Dead, E::Died>());
    // Following plays the same dynamic walk as searching, and entering it starts the clip again
    // from 0.
    Ext::OnEnterPlayUnitDynamicWalkAnimation(fsm.AtState<S::FollowingEnemy>())
        .Transition(To<S::SearchingEnemy, E::EnemyLost>())
        .Transition(Skerrow::StateMachine::FsmTransition<E::CanAttackEnemy, S::AttackingEnemy>(
            [](E::CanAttackEnemy& event) { return S::AttackingEnemy{event.targetEntity}; }))
        .Transition(To<S::Dead, E::Died>());
    Ext::OnEnterPlayUnitDynamicAttackAnimation(fsm.AtState<S::AttackingEnemy>())
        .Transition(To<S::SearchingEnemy, E::EnemyLost>())
        .Transition(To<S::Reloading, E::OutOfShots>())
        .Transition(To<S::Dead, E::Died>());
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Reloading>(), &Anim::Reloading, false)
        .Transition(To<S::SearchingEnemy, E::ReloadCompleted>())
        .Transition(To<S::Dead, E::Died>());
    // No transition leaves Dead; UnitDeadSystem counts down the remaining time and requests the
    // destruction.
    Ext::OnEnterPlayUnitAnimation(fsm.AtState<S::Dead>(), &Anim::Die, false);
}

void ZombieFsmSystem::OnUpdate(float) { stateMachine->Execute(); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStateMachines

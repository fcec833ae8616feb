#pragma once
// The two unit state machines: each an update system owning one Fsm (foundation/statemachine)
// over its units, built once in OnAwake; a per-frame step is one Execute. They only switch the
// state components of UnitFsmComponents on the events of UnitFsmEvents and start each state's
// animation on entry (AnimationFsmExtensions); what a unit does in a state is done by the state
// systems (UnitStateSystems.h) and the patrol (UnitPatrolSystem.h).
//
// After every transition CleanUp stops the unit (moveDirection, lookDirection and
// moveSpeedMultiplier zero) until the new state's system steers it again.
//
// Two events that both lead out of the current state in one step: the first transition in
// registration order fires; the other event waits on the unit for a state that handles it (a
// `Died` beside another event therefore leads to Dead one step later). A unit never carries two
// states.
//
// HumanDefenderFsmSystem (units with HumanDefenderBehaviourMarker): 11 states, 37 transitions.
// Two transitions choose their state: the first EnemyFound handled in Idle or Patrolling uses the
// unit's once-per-life CanEscape roll (the marker is removed whatever the roll gives; a success
// flees to Escape, otherwise SmartFollowingEnemy with the event's target), and EscapeCompleted
// ends in Destroy (DestroyOnEscape: removed without a kill) or Idle. Leaving SmartFollowingEnemy
// drops Agro. Enabled handles only Activate, so a Died there waits for Idle.
//
// ZombieFsmSystem (units with ZombieBehaviourMarker): 6 states, 12 transitions. The human events
// (Stun, Activate, Disable, Enable, Stay, StartedPatrolling, EscapeCompleted) stay on a zombie
// and change nothing.
//
// Main thread only.

#include <memory>

#include "foundation/statemachine/Fsm.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStateMachines {

class HumanDefenderFsmSystem final : public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override { stateMachine.reset(); }

    static void CleanUp(hm::ecs::Entity entity);

private:
    std::unique_ptr<Skerrow::StateMachine::Fsm> stateMachine;
};

class ZombieFsmSystem final : public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override { stateMachine.reset(); }

    static void CleanUp(hm::ecs::Entity entity);

private:
    std::unique_ptr<Skerrow::StateMachine::Fsm> stateMachine;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStateMachines

#pragma once
// How the unit state machines start a state's animation on entry, and the speed rules of the
// walk and attack animations that follow the unit's current speed and attack interval.
//
//   fsm.AtState<Idle>();
//   AnimationFsmExtensions::OnEnterPlayUnitAnimation(fsm.AtState<Idle>(), &UnitAnimations::Idle, true);
//   AnimationFsmExtensions::OnEnterPlayUnitDynamicWalkAnimation(fsm.AtState<SearchingEnemy>());
//
// An empty animation name plays nothing; the dynamic markers are still set and removed. A unit
// without an animator plays nothing either.
//
// Speed factors: walk = speed / BaseSpeed x (1 + WalkAnimationSpeedUpPercent / 100); attack =
// BaseAttackSpeed / attackSpeed x (1 + AttackAnimationSpeedUpPercent / 100). A factor that is not
// a finite number (a BaseSpeed or attack interval of 0, an interval made infinite or negative by
// a percent of -100 or below) plays the animation at its own speed, 1; a negative one holds it
// (0). The animator never gets NaN.

#include <optional>
#include <string>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/statemachine/Fsm.h"
#include "meta/models/units/UnitModel.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

struct AnimationFsmExtensions {
    using UnitAnimations = Code::Units::UnitModel::UnitAnimations;
    using Selector = const std::string& (UnitAnimations::*)() const;

    template <class TState>
    static Skerrow::StateMachine::FsmStateBuilder<TState> OnEnterPlayUnitAnimation(
        Skerrow::StateMachine::FsmStateBuilder<TState> builder, Selector selector, bool randomTime) {
        builder.OnEnter([selector, randomTime](hm::ecs::Entity entity) { PlayAnimation(entity, selector, randomTime); });
        return builder;
    }

    template <class TState>
    static Skerrow::StateMachine::FsmStateBuilder<TState> OnEnterPlayUnitDynamicWalkAnimation(
        Skerrow::StateMachine::FsmStateBuilder<TState> builder) {
        using namespace Markers;
        builder.OnEnter([](hm::ecs::Entity entity) {
            PlayWalkAnimation(entity, 0.0f);
            entity.Set(UnitWithDynamicWalkAnimationMarker{});
        });
        builder.OnExit([](hm::ecs::Entity entity) {
            entity.Remove<UnitWithDynamicWalkAnimationMarker>();
            entity.Remove<UnitDynamicAnimationUpToDateMarker>();
        });
        return builder;
    }

    template <class TState>
    static Skerrow::StateMachine::FsmStateBuilder<TState> OnEnterPlayUnitDynamicAttackAnimation(
        Skerrow::StateMachine::FsmStateBuilder<TState> builder) {
        using namespace Markers;
        builder.OnEnter([](hm::ecs::Entity entity) {
            PlayAttackAnimation(entity, 0.0f);
            entity.Set(UnitWithDynamicAttackAnimationMarker{});
        });
        builder.OnExit([](hm::ecs::Entity entity) {
            entity.Remove<UnitWithDynamicAttackAnimationMarker>();
            entity.Remove<UnitDynamicAnimationUpToDateMarker>();
        });
        return builder;
    }

    // Without a time only the speed of an animation already playing changes.
    static void PlayWalkAnimation(hm::ecs::Entity entity, std::optional<float> normalizedTime = std::nullopt);
    static void PlayAttackAnimation(hm::ecs::Entity entity, std::optional<float> normalizedTime = std::nullopt);

    // The factors above, for a unit's current parameters (always finite, never negative).
    static float WalkSpeedFactor(const Components::UnitComponent& unit);
    static float AttackSpeedFactor(const Components::UnitComponent& unit);

private:
    static void PlayAnimation(hm::ecs::Entity entity, Selector selector, bool randomTime);
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

/*
 * Turns a unit's model and current parameters into one animator call: a clip name, a playback
 * speed and an optional start time. Walk and attack take their speed from the two factor methods,
 * the selector call uses 1, and Play drops the call when the unit has no animator.
 */
#include "battle/units/states/AnimationFsmExtensions.h"

#include <cmath>

#include "platform/core/Random.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::UnitComponent;

namespace {

constexpr float kPercent = 0.01f;

// C++ gives inf or NaN where a row holds a zero; the animator must never see them.
float PlayableSpeed(float factor) {
    if (!std::isfinite(factor)) return 1.0f;
    // A percent of -150 on an unchanged walk speed gives 1 x (-1.5 + 1) = -0.5, which becomes 0.
    return factor < 0.0f ? 0.0f : factor;
}

void Play(const UnitComponent& unit, const std::string& name, float speed, std::optional<float> normalizedTime) {
    if (name.empty()) return;
    if (IAnimator* animator = unit.animator.Get()) animator->Play(name, speed, normalizedTime);
}

}  // namespace

float AnimationFsmExtensions::WalkSpeedFactor(const UnitComponent& unit) {
    const Code::Units::UnitModel& model = *unit.model;
    return PlayableSpeed(unit.parameters.speed / model.BaseSpeed() * (model.WalkAnimationSpeedUpPercent() * kPercent + 1.0f));
}

float AnimationFsmExtensions::AttackSpeedFactor(const UnitComponent& unit) {
    const Code::Units::UnitModel& model = *unit.model;
    // attackSpeed is an interval, so the ratio is inverted: 0.5 on a base of 1 with a percent of 0
    // gives 2, twice as fast.
    return PlayableSpeed(1.0f / (unit.parameters.attackSpeed / model.BaseAttackSpeed()) *
                         (model.AttackAnimationSpeedUpPercent() * kPercent + 1.0f));
}

void AnimationFsmExtensions::PlayWalkAnimation(hm::ecs::Entity entity, std::optional<float> normalizedTime) {
    const UnitComponent& unit = entity.Get<UnitComponent>();
    const std::string& name = unit.model->Animations().Walk();
    if (name.empty()) return;
    Play(unit, name, WalkSpeedFactor(unit), normalizedTime);
}

void AnimationFsmExtensions::PlayAttackAnimation(hm::ecs::Entity entity, std::optional<float> normalizedTime) {
    const UnitComponent& unit = entity.Get<UnitComponent>();
    const std::string& name = unit.model->Animations().Attack();
    if (name.empty()) return;
    Play(unit, name, AttackSpeedFactor(unit), normalizedTime);
}

void AnimationFsmExtensions::PlayAnimation(hm::ecs::Entity entity, Selector selector, bool randomTime) {
    const UnitComponent& unit = entity.Get<UnitComponent>();
    const std::string& name = (unit.model->Animations().*selector)();
    if (name.empty()) return;
    // Drawn after the empty-name check, so a unit without this clip takes no number from the
    // generator.
    const float time = randomTime ? hm::core::Rng().Value() : 0.0f;
    Play(unit, name, 1.0f, time);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

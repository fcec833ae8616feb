/*
 * Turns the batched attack, damage and kill events into new events through NextFrame; health
 * itself is not changed here. Attacks and death damage both pass through DamageUnit, so one rule
 * decides dodge, extra damage and resist for them. The two systems that send damage back skip that
 * rule and write their requests directly, from the damage a unit has already taken. Each
 * constructor checks its references, which lets the update loops use them unchecked. Entities are
 * looked up again by id on every use, because a unit may be gone by the time its event is read.
 */
#include "battle/units/rules/AttackDamageSystems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "meta/models/units/UnitModel.h"
#include "meta/world/PercentUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::TransformComponent;
using Components::TransformPushBackComponent;
using Components::UnitComponent;
using Components::UnitFsmEvents;
using Components::UnitFsmSystemMarkers;

namespace {

// The systems below read a value this close to zero as "not configured", and use the same test to
// guard divisions.
bool IsNearZero(float value) { return Skerrow::ApproximatelyEqual(value, 0.0f); }

// A failed check gives a text such as "[ApplyDamageOnAttackSystem] quadrantSystem", so a wiring
// mistake shows up at construction and not in the middle of a battle.
template <class T>
void Require(const T* reference, const char* system, const char* name) {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + system + "] " + name);
}

// 180 / pi: acos answers in radians, while the cone angle is given in degrees.
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

// ---- ApplyDamageOnAttackSystem ----

ApplyDamageOnAttackSystem::ApplyDamageOnAttackSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "ApplyDamageOnAttackSystem";
    Require(setup_.quadrantSystem, name, "quadrantSystem");
    Require(setup_.unitAttackedEvent, name, "unitAttackedEvent");
    Require(setup_.unitDodgedEvent, name, "unitDodgedEvent");
    Require(setup_.unitDamageResistedEvent, name, "unitDamageResistedEvent");
    Require(setup_.unitDamageRequestedEvent, name, "unitDamageRequestedEvent");
}

void ApplyDamageOnAttackSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitAttackedEvent::Args& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        hm::ecs::Entity attacker;
        if (!world.TryGetEntity(attack.attackerEntityID, attacker)) continue;
        const UnitComponent* unit = attacker.TryGet<UnitComponent>();
        if (!unit || !unit->model) continue;
        float damage = unit->parameters.damage;
        // This test stands before the choice of path, so a unit with a base damage of 0 deals no
        // splash either, whatever its SplashDamage is.
        if (IsNearZero(damage)) continue;
        const Code::Units::UnitModel& model = *unit->model;
        // The multiplier is a percentage added on top: damage 40 with a multiplier of 50 becomes
        // 60. The splash path below passes SplashDamage instead and does not use this result.
        if (attack.crit) damage = damage + damage * model.CritDamageMultiplier() * 0.01f;
        const AttackType attackType = model.AttackType();

        // The three paths exclude each other. The two area paths give the announced target no
        // separate hit: it is damaged only if the grid query returns it and it lies inside the
        // cone.
        if (attack.splash) {
            DoAreaDamage(attacker, attackType, model.SplashDamage(), model.AttackDamageRadius(),
                         model.AttackDamageAngle(), model.SplashCount(), model.AttackPushDistance(), false, true);
        } else if (!IsNearZero(model.AttackDamageRadius()) && IsNearZero(model.SplashProbability())) {
            // The 0 stands for no limit on targets. A unit with a radius and also a splash
            // probability does not come here: its radius serves the splash, and an attack that
            // rolled none hits just the announced target.
            DoAreaDamage(attacker, attackType, damage, model.AttackDamageRadius(), model.AttackDamageAngle(), 0,
                         model.AttackPushDistance(), attack.crit, false);
        } else {
            DamageUnit(world, attack.attackerEntityID, attack.targetEntityID, attack.crit, false, attackType,
                       *setup_.unitDodgedEvent, *setup_.unitDamageRequestedEvent, damage,
                       *setup_.unitDamageResistedEvent);
        }
    }
}

// Static, with the events passed in, so that ApplyDeathDamageOnKillSystem can apply the same rule
// without an instance of this system. A target that resolves gets either a dodge event or a damage
// request, not both. Example: damage 100, 20 percent extra and 25 percent resist give full 120,
// resisted 30 and applied 90.
void ApplyDamageOnAttackSystem::DamageUnit(hm::ecs::World& world, hm::ecs::EntityID attackerID,
                                           hm::ecs::EntityID targetID, bool crit, bool splash, AttackType attackType,
                                           Events::UnitDodgedEvent& dodgedEvent,
                                           Events::UnitDamageRequestedEvent& damageRequestedEvent, float damage,
                                           Events::UnitDamageResistedEvent& damageResistedEvent) {
    hm::ecs::Entity target;
    if (!world.TryGetEntity(targetID, target)) return;
    const UnitComponent* unit = target.TryGet<UnitComponent>();
    if (!unit || !unit->model) return;

    // The roll comes first, so a dodged hit leaves neither a request nor a resist report.
    if (PercentUtils::Roll(unit->model->DamageDodgeProbability())) {
        dodgedEvent.NextFrame({.attackerEntityID = attackerID, .targetEntityID = targetID, .crit = crit});
        return;
    }
    const float full = damage + damage * unit->parameters.takingExtraDamagePercent * 0.01f;
    // Without the clamp a resist of 130 would turn a hit of 100 into -30, and a resist of -20
    // would raise it to 120.
    const float fraction = std::clamp(unit->parameters.attackResist[attackType] * 0.01f, 0.0f, 1.0f);
    const float resisted = full * fraction;
    const float applied = full - resisted;
    damageRequestedEvent.NextFrame({.attackerEntityID = attackerID,
                                    .targetEntityID = targetID,
                                    .damage = applied,
                                    .attackType = attackType,
                                    .crit = crit,
                                    .splash = splash});
    // Reported only if the resist took something off. sourceDamage already includes the extra
    // damage, so it equals resistedDamage plus appliedDamage, as in 120 = 30 + 90.
    if (!IsNearZero(resisted))
        damageResistedEvent.NextFrame({.entityID = targetID,
                                       .sourceDamage = full,
                                       .resistedDamage = resisted,
                                       .appliedDamage = applied,
                                       .attackType = attackType});
}

// Compares the angle between the two vectors in three dimensions, so a height difference counts
// too. With forward (0, 0, 1) and delta (1, 0, 1) the cosine is about 0.707 and the angle 45
// degrees: inside a damageAngle of 45, outside one of 30. As acos gives at most 180 degrees, a
// damageAngle of 180 takes in every direction.
bool ApplyDamageOnAttackSystem::InsideCone(glm::vec3 forward, glm::vec3 delta, float damageAngle) {
    // The root of the product of both squared lengths equals the product of the lengths, so
    // neither vector has to be normalized first.
    const float lengths = std::sqrt(glm::dot(forward, forward) * glm::dot(delta, delta));
    if (IsNearZero(lengths)) return true;  // a unit standing on the attacker is in front of it
    // Rounding can push the ratio just past 1 for a target dead ahead. acos would then give NaN,
    // every comparison with it would fail, and the target would be missed.
    const float cosine = std::clamp(glm::dot(forward, delta) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * kRadiansToDegrees;
    // A unit on the cone's edge is hit: the float angle of an exact 45 degrees comes out a hair above.
    return angle <= damageAngle || Skerrow::ApproximatelyEqual(angle, damageAngle);
}

// Hits are centred on the attacker, not on the announced target. An attacker without a transform
// has no centre or facing, so nothing is damaged.
void ApplyDamageOnAttackSystem::DoAreaDamage(hm::ecs::Entity attacker, AttackType attackType, float damage,
                                             float damageRadius, float damageAngle, std::int32_t targetsCount,
                                             float pushDistance, bool isCrit, bool isSplash) {
    const TransformComponent* transform = attacker.TryGet<TransformComponent>();
    if (!transform) return;
    const glm::vec3 origin = transform->position;
    // The local +Z axis is a unit's front; the rotation turns it into the world direction used by
    // the cone test.
    const glm::vec3 forward = transform->rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const bool zombie = UnitEntityExtensions::IsZombieCategory(attacker);
    hm::ecs::World& world = World();
    // The grid applies targetsCount before the cone test, so fewer units may be hit than the count
    // allows: with a count of 3 and two of the returned units behind the attacker, one is damaged.
    for (const EntityData& entry :
         setup_.quadrantSystem->GetEnemiesInRange(origin, damageRadius, zombie, targetsCount)) {
        const glm::vec3 delta = entry.entityPosition - origin;
        if (!InsideCone(forward, delta, damageAngle)) continue;
        DamageUnit(world, attacker.ID(), entry.entityID, isCrit, isSplash, attackType, *setup_.unitDodgedEvent,
                   *setup_.unitDamageRequestedEvent, damage, *setup_.unitDamageResistedEvent);
        if (!IsNearZero(pushDistance)) PushUnit(delta, entry.entityID, pushDistance);
    }
}

// Keeps only the direction of the vector and gives the velocity a length equal to distance:
// direction (3, 0, 4) with distance 2 becomes (1.2, 0, 1.6).
void ApplyDamageOnAttackSystem::PushUnit(glm::vec3 direction, hm::ecs::EntityID targetID, float distance) {
    hm::ecs::Entity target;
    if (!World().TryGetEntity(targetID, target)) return;
    const float length = glm::length(direction);
    // A target standing exactly on the attacker has no direction to be pushed in; zero velocity
    // avoids a division by zero that would put NaN into the component.
    const glm::vec3 velocity = IsNearZero(length) ? glm::vec3(0.0f) : direction / length * distance;
    target.Set(TransformPushBackComponent{velocity});
}

// ---- ApplyDamageBackOnDamageSystem ----

ApplyDamageBackOnDamageSystem::ApplyDamageBackOnDamageSystem(Setup setup) : setup_(setup) {
    Require(setup_.unitDamagedEvent, kLogTag, "unitDamagedEvent");
    Require(setup_.unitDamageRequestedEvent, kLogTag, "unitDamageRequestedEvent");
}

void ApplyDamageBackOnDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    std::int32_t made = 0;
    for (const Events::UnitDamagedEvent::Args& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        if (!world.TryGetEntity(damaged.targetEntityID, unit)) continue;
        const UnitComponent* component = unit.TryGet<UnitComponent>();
        if (!component || !component->model) continue;
        // A plain factor, unlike the percentage in ReturnDamageOnDamagedSystem: 0.3 on a hit of 50
        // sends back 15.
        const float factor = component->model->DamageBackPercent();
        if (IsNearZero(factor)) continue;
        // Tested before counting up, and after the units that send nothing back are skipped, so
        // the full limit is used and the warning appears only when a real request is lost. The
        // break drops the rest of the batch.
        if (made == kMaxDamageBackRequestsPerFrame) {
            if (!warned_)
                hm::core::Log::Warning(kLogTag, "More than " + std::to_string(kMaxDamageBackRequestsPerFrame) +
                                                    " damage-back hits in one frame; the rest are dropped");
            warned_ = true;
            break;
        }
        ++made;
        // The sides swap: the damaged unit becomes the attacker. The request does not go through
        // DamageUnit, so this system applies no dodge, extra damage or resist to it.
        setup_.unitDamageRequestedEvent->NextFrame({.attackerEntityID = damaged.targetEntityID,
                                                    .targetEntityID = damaged.attackerEntityID,
                                                    .damage = damaged.damage * factor,
                                                    .attackType = AttackType::DamageBack});
    }
}

// ---- ReturnDamageOnDamagedSystem ----

ReturnDamageOnDamagedSystem::ReturnDamageOnDamagedSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "ReturnDamageOnDamagedSystem";
    Require(setup_.unitDamagedEvent, name, "unitDamagedEvent");
    Require(setup_.unitDamageRequestedEvent, name, "unitDamageRequestedEvent");
}

void ReturnDamageOnDamagedSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitDamagedEvent::Args& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        // Both ends must still exist: the damaged unit for its model, the attacker as the receiver
        // of the returned damage.
        if (!world.TryGetEntity(damaged.targetEntityID, unit) || !world.IsAlive(damaged.attackerEntityID)) continue;
        const UnitComponent* component = unit.TryGet<UnitComponent>();
        if (!component || !component->model) continue;
        // Looked up by the type of the hit received, so a unit can return different shares for
        // different attack types. With 25 for the type, a hit of 80 sends back 20.
        const float percent = component->model->AttackReturn()[damaged.attackType];
        // Written as a negated comparison so that negative values and NaN are skipped along with
        // 0.
        if (!(percent > 0.0f)) continue;
        setup_.unitDamageRequestedEvent->NextFrame({.attackerEntityID = damaged.targetEntityID,
                                                    .targetEntityID = damaged.attackerEntityID,
                                                    .damage = damaged.damage * percent * 0.01f,
                                                    .attackType = AttackType::DamageBack});
    }
}

// ---- ApplyDeathDamageOnKillSystem ----

ApplyDeathDamageOnKillSystem::ApplyDeathDamageOnKillSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "ApplyDeathDamageOnKillSystem";
    Require(setup_.quadrantSystem, name, "quadrantSystem");
    Require(setup_.unitDodgedEvent, name, "unitDodgedEvent");
    Require(setup_.unitDamageResistedEvent, name, "unitDamageResistedEvent");
    Require(setup_.unitDamageRequestedEvent, name, "unitDamageRequestedEvent");
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
}

void ApplyDeathDamageOnKillSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity killed;
        if (!world.TryGetEntity(kill.targetEntityID, killed)) continue;
        const UnitComponent* unit = killed.TryGet<UnitComponent>();
        const TransformComponent* transform = killed.TryGet<TransformComponent>();
        // Death damage needs the killed entity to be still resolvable with its unit and transform,
        // since the model and the centre are read from it now.
        if (!unit || !unit->model || !transform) continue;
        const Code::Units::UnitModel& model = *unit->model;
        const float damage = model.DeathDamage();
        if (IsNearZero(damage)) continue;
        const bool zombie = UnitEntityExtensions::IsZombieCategory(killed);
        // The killed unit's id is passed on as the attacker. Each target gets its own dodge roll
        // and its own resist, and the hits are marked neither crit nor splash.
        for (const EntityData& entry : setup_.quadrantSystem->GetEnemiesInRange(
                 transform->position, model.DeathDamageRadius(), zombie, model.DeathDamageCount()))
            ApplyDamageOnAttackSystem::DamageUnit(world, kill.targetEntityID, entry.entityID, false, false,
                                                  model.DeathAttackType(), *setup_.unitDodgedEvent,
                                                  *setup_.unitDamageRequestedEvent, damage,
                                                  *setup_.unitDamageResistedEvent);
    }
}

// ---- DestroyUnitOnKillSystem ----

DestroyUnitOnKillSystem::DestroyUnitOnKillSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "DestroyUnitOnKillSystem";
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
    Require(setup_.unitDestroyRequestedEvent, name, "unitDestroyRequestedEvent");
}

void DestroyUnitOnKillSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity killed;
        if (!world.TryGetEntity(kill.targetEntityID, killed)) continue;
        // With the marker, the unit's state machine is told of the death and no destroy request is
        // made here, which leaves room for a dying state. Without it the entity would have nothing
        // to react to the event, so its removal is requested directly.
        if (killed.Has<UnitFsmSystemMarkers::SupportDieEvent>()) {
            killed.Set(UnitFsmEvents::Died{});
        } else {
            setup_.unitDestroyRequestedEvent->NextFrame({.entityID = kill.targetEntityID});
        }
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

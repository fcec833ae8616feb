/*
 * Runs damage, healing, regeneration and removal of units as passes over event batches, with
 * results raised through NextFrame for later readers. Regeneration changes no health itself: it
 * raises heal requests, which the heal system caps when both are given the same event.
 * UnitDeadMarker links the systems: damage sets it, and damage, healing and regeneration all pass
 * over units that carry it. Removal does not look at the marker, so a unit stays in the world
 * after its death until its Destroy state or a request takes it out.
 */
#include "battle/units/rules/UnitHealthSystems.h"

#include <algorithm>
#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::HealthComponent;
using Components::ShieldComponent;
using Components::TransformComponent;
using Components::UnitComponent;
using Components::UnitFsmComponents;
using Markers::UnitDeadMarker;

namespace {

// Compares with a tolerance, because float subtraction can leave a tiny remainder where zero is
// meant.
bool IsNearZero(float value) { return Skerrow::ApproximatelyEqual(value, 0.0f); }

// Called from the constructors, so missing wiring fails when a system is made and not at its first
// update. The message reads like "[UnitHealSystem] unitHealedEvent".
template <class T>
void Require(const T* reference, const char* system, const char* name) {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + system + "] " + name);
}

}  // namespace

// ---- UnitDamageSystem ----

UnitDamageSystem::UnitDamageSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitDamageSystem";
    Require(setup_.damageRequestedEvent, name, "damageRequestedEvent");
    Require(setup_.unitDamagedEvent, name, "unitDamagedEvent");
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
    Require(setup_.unitShieldRemovedEvent, name, "unitShieldRemovedEvent");
}

void UnitDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitDamageRequestedEvent::Args& request : setup_.damageRequestedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        // A request waits for its batch, so its target may have gone in the meantime.
        if (!world.TryGetEntity(request.targetEntityID, target)) continue;
        const UnitComponent* unit = target.TryGet<UnitComponent>();
        HealthComponent* health = target.TryGet<HealthComponent>();
        // A request skipped here raises no event at all, unlike a hit that costs 0 health. The
        // marker is tested per request because this same loop can set it.
        if (!unit || !health || unit->isInvulnerable || target.Has<UnitDeadMarker>()) continue;

        // NaN damage must not poison health: it counts as none.
        const float damage = request.damage > 0.0f ? request.damage : 0.0f;
        float absorbed = 0.0f;
        if (ShieldComponent* shield = target.TryGet<ShieldComponent>()) {
            // With damage 30 and shield 20 the shield absorbs 20 and 10 goes on to health. The
            // inner max keeps the upper bound at 0 or more, since std::clamp is undefined when its
            // bounds are reversed.
            absorbed = std::clamp(damage, 0.0f, std::max(shield->shieldStrength, 0.0f));
            shield->shieldStrength -= absorbed;
            if (IsNearZero(shield->shieldStrength)) {
                target.Remove<ShieldComponent>();
                setup_.unitShieldRemovedEvent->NextFrame({.targetID = request.targetEntityID});
            }
        }
        // With 10 damage left and 5 health, 5 is lost, and the event reports that 5 and not the
        // 10.
        const float lost = std::clamp(damage - absorbed, 0.0f, std::max(health->health, 0.0f));
        health->health -= lost;
        setup_.unitDamagedEvent->NextFrame({.targetEntityID = request.targetEntityID,
                                            .attackerEntityID = request.attackerEntityID,
                                            .damage = lost,
                                            .attackType = request.attackType,
                                            .crit = request.crit});
        // Tests the remaining health, not the damage, so a unit that already stands at 0 is killed
        // by its first accepted request, even one with 0 damage.
        if (IsNearZero(health->health)) {
            health->health = 0.0f;
            setup_.unitKilledEvent->NextFrame(
                {.targetEntityID = request.targetEntityID, .attackerEntityID = request.attackerEntityID});
            target.Add<UnitDeadMarker>();
        }
    }
}

// ---- UnitHealSystem ----

UnitHealSystem::UnitHealSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitHealSystem";
    Require(setup_.unitHealRequestedEvent, name, "unitHealRequestedEvent");
    Require(setup_.unitHealedEvent, name, "unitHealedEvent");
}

void UnitHealSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitHealRequestedEvent::Args& request : setup_.unitHealRequestedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        // isInvulnerable is not looked at here: a unit that takes no damage can still be healed.
        if (!world.TryGetEntity(request.targetEntityID, target) || target.Has<UnitDeadMarker>()) continue;
        HealthComponent* health = target.TryGet<HealthComponent>();
        if (!health) continue;
        const float before = health->health;
        // With health 90, heal 25 and maxHealth 100 the result is 100, and the event reports 10.
        const float after = std::min(before + request.heal, health->maxHealth);
        health->health = after;
        setup_.unitHealedEvent->NextFrame(
            {.targetEntityID = request.targetEntityID, .heal = after - before, .crit = request.crit});
    }
}

// ---- UnitRegenSystem ----

UnitRegenSystem::UnitRegenSystem(Setup setup) : setup_(setup) {
    Require(setup_.healRequestedEvent, "UnitRegenSystem", "healRequestedEvent");
}

void UnitRegenSystem::OnAwake() { unitsFilter_ = &World().With<UnitComponent>().Without<UnitDeadMarker>().Build(); }

void UnitRegenSystem::OnUpdate(float) {
    ProcessRegen(static_cast<float>(hm::engine::Engine::Instance().GetTime().TimeSinceStart()));
}

void UnitRegenSystem::ProcessRegen(float time) {
    // 1 / 10 gives 0.1 seconds between ticks.
    constexpr float period = 1.0f / static_cast<float>(TicksPerSecond);
    for (hm::ecs::Entity unit : *unitsFilter_) {
        const UnitComponent& component = unit.Get<UnitComponent>();
        if (!component.model) continue;
        const float regen = component.model->Regen();
        const float byHealth = component.model->RegenByHealthMultiplier();
        // Tested before the timer is looked up, so a unit gets a RegenTimeComponent only once one
        // of its two rates is not zero.
        if (IsNearZero(regen) && IsNearZero(byHealth)) continue;
        RegenTimeComponent* last = unit.TryGet<RegenTimeComponent>();
        if (!last) {
            // The first sight of a unit only starts its clock; its first heal comes at least one
            // period later.
            unit.Add<RegenTimeComponent>(RegenTimeComponent{time});
            continue;
        }
        if (time < last->lastRegenTime + period) continue;
        // Set to now and not to last + period, so missed ticks are not made up: after a frame of
        // 0.35 seconds the unit gets one tick's heal, not three.
        last->lastRegenTime = time;
        const HealthComponent* health = unit.TryGet<HealthComponent>();
        // Without a HealthComponent the share by health is 0. The request is still raised, and
        // UnitHealSystem passes over it.
        const float maxHealth = health ? health->maxHealth : 0.0f;
        // The rates are per second, and the multiplier is a percentage of maxHealth. With Regen 5,
        // maxHealth 200 and multiplier 2, a tick asks for 0.1 * (5 + 200 * 2 * 0.01) = 0.9.
        setup_.healRequestedEvent->NextFrame(
            {.targetEntityID = unit.ID(), .heal = period * (regen + maxHealth * byHealth * 0.01f), .crit = false});
    }
}

// ---- UnitDestroySystem ----

UnitDestroySystem::UnitDestroySystem(Setup setup) : setup_(setup) {
    Require(setup_.unitDestroyRequestedEvent, "UnitDestroySystem", "unitDestroyRequestedEvent");
}

void UnitDestroySystem::OnAwake() {
    // Serves Dispose only; the update works from the Destroy state filter and the requests.
    unitFilter_ = &World().With<UnitComponent, TransformComponent>().Build();
    destroyUnitFilter_ = &World().With<UnitFsmComponents::Destroy>().Build();
}

void UnitDestroySystem::OnUpdate(float) {
    for (hm::ecs::Entity unit : *destroyUnitFilter_) DestroyUnit(unit.ID());
    for (const Events::UnitDestroyRequestedEvent::Args& request : setup_.unitDestroyRequestedEvent->BatchedChanges())
        DestroyUnit(request.entityID);
}

void UnitDestroySystem::Dispose() {
    // The filter is null when OnAwake has not run, and then there is nothing to remove.
    if (!unitFilter_) return;
    for (hm::ecs::Entity unit : *unitFilter_) DestroyUnit(unit.ID());
}

void UnitDestroySystem::DestroyUnit(hm::ecs::EntityID entityID) {
    hm::ecs::World& world = World();
    // Makes repeated calls harmless: a unit in the Destroy state that a request also names, or one
    // named twice in a batch, is handled once.
    if (!world.IsAlive(entityID)) return;
    // The scene object must go first, because the only handle to it used here lies in the entity's
    // TransformComponent, which goes with the entity.
    if (const TransformComponent* transform = world.TryGet<TransformComponent>(entityID))
        if (hm::engine::SceneObject* object = transform->sceneObject.Get())
            Velloran::Pools::SceneObjectPool::Destroy(*object, true);
    world.DestroyEntity(entityID);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

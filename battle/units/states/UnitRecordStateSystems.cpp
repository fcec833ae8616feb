// The record-keeping state systems: attack, reload, escape, dead, disable and enable. Each
// follows its state with entered / left / in-state filters (SkerrowExtensions::ReactiveWith)
// and keeps its private record on the unit while the unit is in the state.

#include <cmath>
#include <limits>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "battle/units/states/UnitStateSystems.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/models/units/UnitModel.h"
#include "meta/world/PercentUtils.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/WorldBar.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates {

using namespace Components;
using Code::Units::UnitModel;
using Markers::UnitDeadMarker;
using Skerrow::SkerrowExtensions;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

namespace {

constexpr float kMinLookDistance = 0.01f;  // nearer than this the attacker keeps its facing

// Attacks are timed against this running clock, while reload, death and enable count down by
// deltaTime.
float GameTime() { return static_cast<float>(hm::engine::Engine::Instance().GetTime().TimeSinceStart()); }

}  // namespace

// ---- Attack ----

void UnitAttackEnemySystem::OnAwake() {
    // A unit given UnitDeadMarker no longer matches this base, so it stops attacking even if it
    // still carries AttackingEnemy.
    hm::ecs::Filter& living = World().With<UnitComponent>().Without<UnitDeadMarker>().Build();
    unitsFilter = &SkerrowExtensions::ReactiveWith<S::AttackingEnemy, UnitAttackStateComponent>(living, addedUnitsFilter,
                                                                                              removedUnitsFilter);
}

void UnitAttackEnemySystem::OnUpdate(float) {
    const float now = GameTime();
    for (hm::ecs::Entity entity : *addedUnitsFilter) {
        // Set before anything that can skip the rest of this pass, because the attack loop below
        // reads the record without a check. Starting from now makes the first attack wait
        // attackSpeedFirst: entering at 10 with 0.5 first and 2 afterwards attacks at about 10.5
        // and then 12.5. Each new entry into the state starts with the first interval again.
        entity.Set(UnitAttackStateComponent{.lastAttackTime = now, .isFirstAttack = true});
        const std::string& special = entity.Get<UnitComponent>().model->Effects().Special();
        hm::engine::Assets& assets = hm::engine::Engine::Instance().GetAssets();
        const TransformComponent* transform = entity.TryGet<TransformComponent>();
        // The special effect is optional: without a name, a transform, an event or the asset, the
        // effect is skipped and the attack goes on as usual.
        if (special.empty() || !transform || !setup.specialEffectRequestedEvent || !assets.Exists(special)) continue;
        setup.specialEffectRequestedEvent->NextFrame({.effectPrefab = assets.Load<hm::engine::SceneTemplate>(special),
                                                      .position = transform->position,
                                                      .rotation = transform->rotation});
    }
    for (hm::ecs::Entity entity : *removedUnitsFilter) entity.Remove<UnitAttackStateComponent>();

    for (hm::ecs::Entity entity : *unitsFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        UnitAttackStateComponent& record = entity.Get<UnitAttackStateComponent>();
        const float interval = record.isFirstAttack ? unit.parameters.attackSpeedFirst : unit.parameters.attackSpeed;
        // An interval of 0 passes at once, which means one attack per update, since the loop makes
        // at most one attack per unit.
        if (now < record.lastAttackTime + interval) continue;
        // Taken from now, not from the time the attack was due, so a late frame shifts the later
        // attacks instead of causing a catch-up. It is also spent when the target turns out to be
        // lost below.
        record.lastAttackTime = now;
        record.isFirstAttack = false;

        // A kamikaze unit's attack is its own death: it is both target and attacker of the kill
        // event, and neither the enemy nor the range is looked at.
        if (entity.Has<UnitFsmSystemMarkers::IsKamikaze>()) {
            // No clock reading reaches infinity, so the interval check above holds the unit back
            // from a second kill event while this record lasts.
            record.lastAttackTime = std::numeric_limits<float>::infinity();
            setup.unitKilledEvent->NextFrame({.targetEntityID = entity.ID(), .attackerEntityID = entity.ID()});
            entity.Set(UnitDeadMarker{});
            continue;
        }

        const hm::ecs::Entity target = entity.Get<S::AttackingEnemy>().targetEntity;
        // The order matters: the null and alive checks come before the components are touched. A
        // target that still exists but is marked dead counts as gone too.
        const TransformComponent* targetTransform =
            target.IsNull() || !target.IsAlive() || target.Has<UnitDeadMarker>() ? nullptr
                                                                                  : target.TryGet<TransformComponent>();
        const TransformComponent* transform = entity.TryGet<TransformComponent>();
        if (!targetTransform || !transform) {
            // The state is not changed here; the unit's machine consumes the event and picks the
            // next state.
            entity.Set(E::EnemyLost{});
            continue;
        }
        const glm::vec3 delta = targetTransform->position - transform->position;
        const float d = glm::length(delta);
        // The distance is measured in all three axes, so a height difference counts towards the
        // range.
        if (d > unit.parameters.attackRange * kRangeLossFactor) {
            entity.Set(E::EnemyLost{});
            continue;
        }
        // Dividing by d gives a unit vector; the threshold also keeps a target at the same spot
        // from causing a division by zero.
        if (d > kMinLookDistance) unit.lookDirection = delta / d;
        unit.moveDirection = glm::vec3(0.0f);

        const UnitModel& model = *unit.model;
        // A positive bullet speed sends a bullet request with the target's position at this
        // moment, and no crit or splash is rolled here. Otherwise the hit is reported directly.
        if (model.BulletSpeed() > 0.0f) {
            setup.unitBulletAttackRequestedEvent->NextFrame(
                {.attackerEntityID = entity.ID(), .targetEntityID = target.ID(), .position = targetTransform->position});
        } else {
            // Crit first, then splash: the order of the two rolls is part of a seeded battle.
            const bool crit = PercentUtils::Roll(model.CritDamageProbability());
            // Rolled whether or not the crit succeeded, so the sequence of rolls does not depend
            // on the first result.
            const bool splash = PercentUtils::Roll(model.SplashProbability());
            setup.unitAttackedEvent->NextFrame({.attackerEntityID = entity.ID(),
                                                .targetEntityID = target.ID(),
                                                .position = glm::vec3(0.0f),
                                                .attackType = model.AttackType(),
                                                .crit = crit,
                                                .splash = splash});
        }
        // A row with 0 shots attacks without limit.
        if (unit.shotsLeft != 0 && --unit.shotsLeft == 0) entity.Set(E::OutOfShots{});
    }
}

// ---- Reload ----

void UnitReloadSystem::OnAwake() {
    hm::ecs::Filter& living = World().With<UnitComponent>().Without<UnitDeadMarker>().Build();
    unitFilter = &SkerrowExtensions::ReactiveWith<S::Reloading, ReloadStateComponent>(living, addedUnitsFilter,
                                                                                     removedUnitsFilter);
}

void UnitReloadSystem::OnUpdate(float deltaTime) {
    using Code::Units::Components::UnitReloadingBarComponent;
    for (hm::ecs::Entity entity : *addedUnitsFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        const float reload = unit.model->ReloadSpeed();
        // reloadTime counts down, while allReloadTime keeps the full length as the divisor for the
        // bar.
        entity.Set(ReloadStateComponent{.reloadTime = reload, .allReloadTime = reload});
        // With 3 shots the attacks count down to 2, 1 and 0, and the third sets OutOfShots.
        // Because the refill comes at the start, a reload cut short by a stun still leaves the
        // unit with all its shots.
        unit.shotsLeft = unit.model->Shots();  // refilled as the reload begins
    }
    for (hm::ecs::Entity entity : *removedUnitsFilter) entity.Remove<ReloadStateComponent>();

    for (hm::ecs::Entity entity : *unitFilter) {
        ReloadStateComponent& record = entity.Get<ReloadStateComponent>();
        record.reloadTime -= deltaTime;
        // A reload time of 0 is already over on its first pass, so the bar's division by
        // allReloadTime is not reached with a zero.
        const bool reloading = record.reloadTime > 0.0f;
        // The bar is optional and the reload runs without it. Its canvas is switched when its
        // state differs from the wanted one, and the fill grows from 0 to 1: with 0.5 of 2 seconds
        // left it shows (2 - 0.5) / 2 = 0.75.
        if (const UnitReloadingBarComponent* bar = entity.TryGet<UnitReloadingBarComponent>()) {
            if (hm::engine::SceneObject* canvas = bar->canvas.Get(); canvas && canvas->ActiveSelf() != reloading)
                canvas->SetActive(reloading);
            // The bar faces the screen by itself (WorldBar), so it needs no camera rotation.
            if (reloading && bar->progressImage)
                if (auto* fill = bar->progressImage->GetComponent<hm::engine::WorldBar>())
                    fill->SetValue((record.allReloadTime - record.reloadTime) / record.allReloadTime);
        }
        if (!reloading) entity.Set(E::ReloadCompleted{});
    }
}

// ---- Escape ----

void UnitEscapeSystem::OnAwake() {
    hm::ecs::Filter& base = World().With<UnitComponent, QuadrantEntityComponent>().Build();
    unitsFilter = &SkerrowExtensions::ReactiveWith<S::Escape, EscapeStateComponent>(base, addedUnitsFilter,
                                                                                   removedUnitsFilter);
}

void UnitEscapeSystem::OnUpdate(float) {
    for (hm::ecs::Entity entity : *addedUnitsFilter) {
        QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        // Cleared first, so that a unit for which no exit is found below ends with an empty field,
        // which the last loop treats as a completed escape.
        q.specialFlowField.reset();
        const QuadrantSystem::SpecialFlowFieldList* exits = nullptr;
        if (quadrantSystem &&
            quadrantSystem->TryGetSpecialFlowFields(entity.Get<UnitComponent>().model->EscapeFlowField(), exits) &&
            !exits->empty()) {
            const int n = static_cast<int>(exits->size());
            // A random start followed by a walk round the list spreads units over the exits yet
            // tries each exit at most once: with 4 exits and a start of 3 the order is 3, 0, 1, 2.
            const int start = hm::core::Rng().Range(n);
            for (int i = 0; i < n; ++i) {
                const auto& exit = (*exits)[static_cast<size_t>((start + i) % n)];
                // An exit this close is passed over; if all of them are, the field stays empty and
                // the escape completes without a run.
                if (glm::distance(q.selfPosition, exit->targetPoint) < kMinExitDistance) continue;
                q.specialFlowField = exit;
                break;
            }
        }
        entity.Set(EscapeStateComponent{});
    }
    for (hm::ecs::Entity entity : *removedUnitsFilter) {
        // The exit's field belongs to the escape alone, so it is dropped however the state ended,
        // be it by arrival, stun or death.
        entity.Get<QuadrantEntityComponent>().specialFlowField.reset();
        entity.Remove<EscapeStateComponent>();
    }
    for (hm::ecs::Entity entity : *unitsFilter) {
        EscapeStateComponent& record = entity.Get<EscapeStateComponent>();
        // The unit stands during its first passes: were the limit 3, two passes would be skipped
        // and the third would go on. Potential and flow vector are not read before that.
        if (++record.frames < kStandingFrames) continue;
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        // A potential above the limit means the unit is still on its way. Arrival and a missing
        // exit share the other branch.
        if (q.specialFlowField && q.potential > kArrivedPotential) {
            UnitComponent& unit = entity.Get<UnitComponent>();
            // Refreshed on each pass, so the unit follows the field as its flow vector changes.
            unit.moveDirection = q.flowVector;
            unit.lookDirection = q.flowVector;
        } else {
            entity.Set(E::EscapeCompleted{});
        }
    }
}

// ---- Dead ----

void UnitDeadSystem::OnAwake() {
    // UnitDeadMarker is not excluded here, unlike for attack and reload: a marked unit must still
    // match, or its time would not run down and no destruction would be requested.
    hm::ecs::Filter& base = World().With<UnitComponent>().Build();
    unitFilter = &SkerrowExtensions::ReactiveWith<S::Dead, DeadStateComponent>(base, addedUnitFilter, removedUnitFilter);
}

void UnitDeadSystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity entity : *addedUnitFilter) {
        const UnitComponent& unit = entity.Get<UnitComponent>();
        // A DeathSpeed of 1.5 with 2 of additional lifetime keeps the body for 3.5 seconds.
        entity.Set(DeadStateComponent{.lifetime = unit.model->DeathSpeed() + unit.deathAdditionalLifetime});
    }
    for (hm::ecs::Entity entity : *removedUnitFilter) entity.Remove<DeadStateComponent>();
    for (hm::ecs::Entity entity : *unitFilter) {
        DeadStateComponent& record = entity.Get<DeadStateComponent>();
        // The unit stays in Dead after the request until it is removed, so this flag keeps the
        // request to one per record.
        if (record.destroyRequested) continue;
        record.lifetime -= deltaTime;
        if (record.lifetime > 0.0f) continue;
        record.destroyRequested = true;
        unitDestroyRequestedEvent->NextFrame({.entityID = entity.ID()});
    }
}

// ---- Disable ----

void UnitDisableSystem::OnAwake() {
    hm::ecs::Filter& base = World().With<UnitComponent>().Build();
    unitFilter = &SkerrowExtensions::ReactiveWith<S::Disabled, DisableStateComponent>(base, addedUnitFilter,
                                                                                     removedUnitFilter);
}

void UnitDisableSystem::OnUpdate(float) {
    for (hm::ecs::Entity entity : *addedUnitFilter) entity.Set(DisableStateComponent{});
    for (hm::ecs::Entity entity : *removedUnitFilter) entity.Remove<DisableStateComponent>();
    for (hm::ecs::Entity entity : *unitFilter) {
        DisableStateComponent& record = entity.Get<DisableStateComponent>();
        // Disabling has no timer: the request goes out on the first pass and the flag holds back
        // repeats. Leaving the state drops the record, so the next Disabled sends a new request.
        if (record.disableRequested) continue;
        record.disableRequested = true;
        unitDisableRequestedEvent->NextFrame({.entityID = entity.ID()});
    }
}

// ---- Enable ----

void UnitEnableSystem::OnAwake() {
    hm::ecs::Filter& base = World().With<UnitComponent>().Build();
    unitsFilter = &SkerrowExtensions::ReactiveWith<S::Enabled, EnableLifeTime>(base, addedUnitsFilter, removedUnitsFilter);
}

void UnitEnableSystem::OnUpdate(float deltaTime) {
    // The time is read from the model at each entry, so a unit enabled again waits the full
    // length.
    for (hm::ecs::Entity entity : *addedUnitsFilter)
        entity.Set(EnableLifeTime{.lifeTime = entity.Get<UnitComponent>().model->EnableLifeTime()});
    for (hm::ecs::Entity entity : *removedUnitsFilter) entity.Remove<EnableLifeTime>();
    for (hm::ecs::Entity entity : *unitsFilter) {
        EnableLifeTime& record = entity.Get<EnableLifeTime>();
        record.lifeTime -= deltaTime;
        // Activate takes the unit from Enabled to Idle. A model time of 0 or less sets it on the
        // first pass.
        if (record.lifeTime <= 0.0f) entity.Set(E::Activate{});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates

#pragma once
// The unit state systems: one update system per state of UnitFsmComponents, zombie or human
// alike. Each steers the units in its state (UnitComponent::moveDirection, lookDirection,
// moveSpeedMultiplier, which UnitMoveSystem turns into motion), counts the state's time, and
// puts a state event (UnitFsmEvents) on a unit for its machine (UnitFsmSystems.h) or raises a
// unit event (UnitEvents.h, read next frame).
//
//   UnitAnimateSpawningSystem  Spawning             SpawningCompleted once the spawn animation is over
//   UnitIdleSystem             Idle                 patrol countdown (StartedPatrolling); EnemyFound by
//                                                   the grid's (walking) distance and a line of sight
//   UnitSearchEnemySystem      SearchingEnemy       EnemyFound by straight-line distance and sight;
//                                                   else walks the flow field, faster along cohesion
//   UnitFollowEnemySystem      FollowingEnemy       walks to the closest enemy; CanAttackEnemy in range
//                                                   and facing (cosine > 0.85); EnemyLost
//   UnitSmartFollowEnemySystem SmartFollowingEnemy  straight when no static collider is in the way, by
//                                                   the flow field otherwise; EnemyLost beyond 1.1 x
//                                                   vision unless Agro
//   UnitAttackEnemySystem      AttackingEnemy       first attack after attackSpeedFirst, then every
//                                                   attackSpeed: UnitAttackedEvent (direct) or
//                                                   UnitBulletAttackRequestedEvent (BulletSpeed > 0);
//                                                   shots and OutOfShots; a kamikaze kills itself;
//                                                   EnemyLost for a target gone, dead or beyond 1.1 x
//                                                   the attack range
//   UnitReloadSystem           Reloading            refills the shots at once, shows the bar;
//                                                   ReloadCompleted
//   UnitEscapeSystem           Escape               runs to a random exit at least 10 away;
//                                                   EscapeCompleted (at the 5th step without one)
//   UnitDeadSystem             Dead                 UnitDestroyRequestedEvent after DeathSpeed +
//                                                   deathAdditionalLifetime, once
//   UnitDisableSystem          Disabled             one UnitDisableRequestedEvent per stay
//   UnitEnableSystem           Enabled              Activate after EnableLifeTime
//
// Living units (without UnitDeadMarker) only, except the escape, dead, disable and enable
// systems. The last six keep a private record per unit from their first step after the unit
// entered the state to their first step after it left (entered, left and in-state passes, in
// that order; a unit handled by the entered pass reaches the in-state pass one step later).
// Attack timing belongs to the stay: entering AttackingEnemy again starts with attackSpeedFirst.
//
// Game time is the engine's scaled time since start. Main thread only; the grid data read here
// (QuadrantEntityComponent) was written by the grid's step. Nothing here logs or throws on game
// data: a lost target is EnemyLost.

#include <array>
#include <limits>

#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/physics/RaycastHit.h"

namespace hm::engine {
class Physics;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates {

// What the ray-casting systems need: the layers and where rays are cast (null: the running
// engine's physics).
struct SightSetup {
    WorldContext worldContext{};
    const hm::engine::Physics* physics = nullptr;
};

class UnitAnimateSpawningSystem final : public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* unitFilter = nullptr;
};

class UnitIdleSystem final : public hm::ecs::UpdateSystem {
public:
    explicit UnitIdleSystem(SightSetup setup = {}) : setup(setup) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    SightSetup setup;
    hm::ecs::Filter* civilianFilter = nullptr;
    std::array<hm::engine::RaycastHit, 1> rayCastHits{};
};

class UnitSearchEnemySystem final : public hm::ecs::UpdateSystem {
public:
    explicit UnitSearchEnemySystem(SightSetup setup = {}) : setup(setup) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    SightSetup setup;
    std::array<hm::engine::RaycastHit, 1> rayCastHits{};
    hm::ecs::Filter* unitFilter = nullptr;
};

class UnitFollowEnemySystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kFacingCosine = 0.85f;  // cosine above which a unit faces its enemy

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* zombieFilter = nullptr;
};

class UnitSmartFollowEnemySystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kFacingCosine = 0.85f;
    static constexpr float kVisionLossFactor = 1.1f;  // of the vision range: farther, the target is lost

    explicit UnitSmartFollowEnemySystem(SightSetup setup = {}) : setup(setup) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    SightSetup setup;
    hm::ecs::Filter* civilianFilter = nullptr;
    std::array<hm::engine::RaycastHit, 1> rayCastHits{};
};

class UnitAttackEnemySystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kRangeLossFactor = 1.1f;  // of the attack range: farther, the target is lost

    struct UnitAttackStateComponent {
        static constexpr bool kBesideArchetypes = true;
        float lastAttackTime = 0.0f;  // game seconds of the last attempt; +infinity: never again
        bool isFirstAttack = true;
    };
    struct Setup {
        Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
        Events::UnitBulletAttackRequestedEvent* unitBulletAttackRequestedEvent = nullptr;
        Events::SpecialEffectRequestedEvent* specialEffectRequestedEvent = nullptr;
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
    };

    explicit UnitAttackEnemySystem(Setup setup) : setup(setup) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup;
    hm::ecs::Filter* unitsFilter = nullptr;
    hm::ecs::Filter* addedUnitsFilter = nullptr;
    hm::ecs::Filter* removedUnitsFilter = nullptr;
};

class UnitReloadSystem final : public hm::ecs::UpdateSystem {
public:
    struct ReloadStateComponent {
        static constexpr bool kBesideArchetypes = true;
        float reloadTime = 0.0f;     // seconds of reload left
        float allReloadTime = 0.0f;  // seconds of the whole reload
    };

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* unitFilter = nullptr;
    hm::ecs::Filter* addedUnitsFilter = nullptr;
    hm::ecs::Filter* removedUnitsFilter = nullptr;
};

class UnitEscapeSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kMinExitDistance = 10.0f;  // world units: nearer exits are not run to
    static constexpr int kStandingFrames = 5;         // steps in Escape before the unit runs
    static constexpr int kArrivedPotential = 2;       // at or below: the exit is reached

    struct EscapeStateComponent {
        int frames = 0;  // steps spent in the state
    };

    explicit UnitEscapeSystem(const QuadrantSystem* quadrantSystem) : quadrantSystem(quadrantSystem) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    const QuadrantSystem* quadrantSystem;
    hm::ecs::Filter* unitsFilter = nullptr;
    hm::ecs::Filter* addedUnitsFilter = nullptr;
    hm::ecs::Filter* removedUnitsFilter = nullptr;
};

class UnitDeadSystem final : public hm::ecs::UpdateSystem {
public:
    struct DeadStateComponent {
        static constexpr bool kBesideArchetypes = true;
        float lifetime = 0.0f;  // seconds left before the destroy request
        bool destroyRequested = false;
    };

    explicit UnitDeadSystem(Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent)
        : unitDestroyRequestedEvent(unitDestroyRequestedEvent) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent;
    hm::ecs::Filter* unitFilter = nullptr;
    hm::ecs::Filter* addedUnitFilter = nullptr;
    hm::ecs::Filter* removedUnitFilter = nullptr;
};

class UnitDisableSystem final : public hm::ecs::UpdateSystem {
public:
    struct DisableStateComponent {
        bool disableRequested = false;
    };

    explicit UnitDisableSystem(Events::UnitDisableRequestedEvent* unitDisableRequestedEvent)
        : unitDisableRequestedEvent(unitDisableRequestedEvent) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Events::UnitDisableRequestedEvent* unitDisableRequestedEvent;
    hm::ecs::Filter* unitFilter = nullptr;
    hm::ecs::Filter* addedUnitFilter = nullptr;
    hm::ecs::Filter* removedUnitFilter = nullptr;
};

class UnitEnableSystem final : public hm::ecs::UpdateSystem {
public:
    struct EnableLifeTime {
        float lifeTime = 0.0f;  // seconds left in Enabled
    };

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* unitsFilter = nullptr;
    hm::ecs::Filter* addedUnitsFilter = nullptr;
    hm::ecs::Filter* removedUnitsFilter = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates

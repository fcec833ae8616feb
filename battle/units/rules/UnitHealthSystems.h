#pragma once
// The only writers of a unit's health and the only way out of the battle.
//
// UnitDamageSystem (UnitDamageRequestedEvent): per request in batch order, on a live target that
// is neither dead nor invulnerable: the shield absorbs first (UnitShieldRemovedEvent when it is
// used up), health loses the rest (clamped to what is left), UnitDamagedEvent always reports the
// health lost (also 0), and health at about 0 becomes exactly 0 with UnitKilledEvent and
// UnitDeadMarker. A unit is killed once: later requests of the batch find it dead.
// UnitHealSystem (UnitHealRequestedEvent): health up to maxHealth on a live unit; UnitHealedEvent
// reports what was gained (also 0).
// UnitRegenSystem: every unit not dead whose model regenerates asks for
// period x (Regen + maxHealth x RegenByHealthMultiplier %) once `period` = 1 / TicksPerSecond of
// game time has passed since its last tick; the last tick is set to now, so at most one a frame.
// Game time is the engine's scaled time (none passes while paused).
// UnitDestroySystem: removes every unit in the Destroy state, then every unit a destroy request
// names: its scene object back to its pool, its entity removed; a dead id does nothing. Systems
// that read a unit on its destroy request stand before it.
//
// Main thread only.

#include <cstdint>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitDamageSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitDamageRequestedEvent* damageRequestedEvent = nullptr;
        Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
        Events::UnitShieldRemovedEvent* unitShieldRemovedEvent = nullptr;
    };
    // Throws ArgumentNullException naming the first missing reference.
    explicit UnitDamageSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

class UnitHealSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitHealRequestedEvent* unitHealRequestedEvent = nullptr;
        Events::UnitHealedEvent* unitHealedEvent = nullptr;
    };
    explicit UnitHealSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

class UnitRegenSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr std::int32_t TicksPerSecond = 10;

    // Kept on each regenerating unit for its life.
    struct RegenTimeComponent {
        static constexpr bool kBesideArchetypes = true;
        float lastRegenTime = 0.0f;  // game seconds of its last tick
    };

    struct Setup {
        Events::UnitHealRequestedEvent* healRequestedEvent = nullptr;
    };
    explicit UnitRegenSystem(Setup setup);
    void OnAwake() override;
    // ProcessRegen with the engine's scaled time since start.
    void OnUpdate(float deltaTime) override;
    void ProcessRegen(float time);

private:
    Setup setup_;
    hm::ecs::Filter* unitsFilter_ = nullptr;
};

class UnitDestroySystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
    };
    explicit UnitDestroySystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Every unit still present goes back to its pool and is removed.
    void Dispose() override;
    void DestroyUnit(hm::ecs::EntityID entityID);

private:
    Setup setup_;
    hm::ecs::Filter* unitFilter_ = nullptr;
    hm::ecs::Filter* destroyUnitFilter_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

#pragma once
// Attacks into damage requests, and the reactions that make more damage out of damage and kills.
//
// ApplyDamageOnAttackSystem (UnitAttackedEvent -> UnitDamageRequestedEvent, UnitDodgedEvent,
// UnitDamageResistedEvent, TransformPushBackComponent): per announced attack, with the attacker's
// parameters of this frame (an attacker gone since the announcement deals nothing):
//   damage = parameters.damage (+ CritDamageMultiplier % on a crit); then
//   - a rolled splash: area damage of SplashDamage (never a crit) within AttackDamageRadius,
//     at most SplashCount targets;
//   - else a unit with a radius and no splash probability: area damage of `damage`, no limit;
//   - else single-target damage on the announced target.
// Area damage asks the grid for the enemies within the radius around the attacker (grid order,
// count first), keeps those inside the cone of half-opening AttackDamageAngle about its facing
// (the edge included), damages each and pushes each along the line from the attacker, also when
// it dodged. Single-target damage rolls the dodge, adds takingExtraDamagePercent, takes off the
// resist of the attack type (clamped to 0..100 %) and always requests the rest, even 0.
//
// ApplyDamageBackOnDamageSystem, ReturnDamageOnDamagedSystem (UnitDamagedEvent): the damaged
// unit sends back DamageBackPercent times (a factor), or AttackReturn % of a melee or range hit,
// of the health it lost, as type DamageBack. Two units with damage back ping-pong one exchange
// per frame until one dies; each frame makes at most kMaxDamageBackRequestsPerFrame of them (the
// rest are dropped, logged once) so that such chains cannot swamp a frame.
//
// ApplyDeathDamageOnKillSystem (UnitKilledEvent): the killed unit's DeathDamage on at most
// DeathDamageCount enemies strictly inside DeathDamageRadius (no cone, no push).
// DestroyUnitOnKillSystem (UnitKilledEvent): a killed unit with SupportDieEvent gets the state
// event Died; any other a destroy request.
//
// Entries whose ids do not resolve are skipped silently. Main thread only; the range queries read
// the grid's last completed pass.

#include <cstdint>

#include <glm/glm.hpp>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using AttackType = Code::Units::AttackType;

class ApplyDamageOnAttackSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        QuadrantSystem* quadrantSystem = nullptr;
        Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
        Events::UnitDodgedEvent* unitDodgedEvent = nullptr;
        Events::UnitDamageResistedEvent* unitDamageResistedEvent = nullptr;
        Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
    };

    // Throws ArgumentNullException naming the first missing reference.
    explicit ApplyDamageOnAttackSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

    // The single-target rule: dodge, extra damage, resist, request.
    static void DamageUnit(hm::ecs::World& world, hm::ecs::EntityID attackerID, hm::ecs::EntityID targetID, bool crit,
                           bool splash, AttackType attackType, Events::UnitDodgedEvent& dodgedEvent,
                           Events::UnitDamageRequestedEvent& damageRequestedEvent, float damage,
                           Events::UnitDamageResistedEvent& damageResistedEvent);
    // The cone rule around `attacker`.
    void DoAreaDamage(hm::ecs::Entity attacker, AttackType attackType, float damage, float damageRadius,
                      float damageAngle, std::int32_t targetsCount, float pushDistance, bool isCrit, bool isSplash);
    void PushUnit(glm::vec3 direction, hm::ecs::EntityID targetID, float distance);

    // Whether `delta` lies inside the cone of half-opening `damageAngle` degrees about `forward`
    // (the edge, within float rounding, included; a zero delta always does).
    static bool InsideCone(glm::vec3 forward, glm::vec3 delta, float damageAngle);

private:
    Setup setup_;
};

class ApplyDamageBackOnDamageSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr std::int32_t kMaxDamageBackRequestsPerFrame = 4096;
    static constexpr const char* kLogTag = "ApplyDamageBackOnDamageSystem";

    struct Setup {
        Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
        Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
    };
    explicit ApplyDamageBackOnDamageSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    bool warned_ = false;
};

class ReturnDamageOnDamagedSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
        Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
    };
    explicit ReturnDamageOnDamagedSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

class ApplyDeathDamageOnKillSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        QuadrantSystem* quadrantSystem = nullptr;
        Events::UnitDodgedEvent* unitDodgedEvent = nullptr;
        Events::UnitDamageResistedEvent* unitDamageResistedEvent = nullptr;
        Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
    };
    explicit ApplyDeathDamageOnKillSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

class DestroyUnitOnKillSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
        Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
    };
    explicit DestroyUnitOnKillSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

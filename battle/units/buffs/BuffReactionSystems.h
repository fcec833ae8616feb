#pragma once
// The buff reactions: the unit rows' columns that hand out buffs, turned into
// UnitAddBuffRequestedEvent {row's key, row's duration, receiver}, one per receiver. Each system
// reads the previous frame's batch of its trigger, so a buff reaches its unit two frames after
// the event that caused it.
//
//   system                          trigger                    source      receivers
//   AddInitialBuffSystem            UnitSpawnedEvent           spawned     itself
//   AddBuffSelfOnAttackSystem       UnitAttackedEvent          attacker    itself        (chance)
//   AddBuffSelfOnKillSystem         UnitKilledEvent            killer      itself        (chance)
//   AddBuffOnDamageSystem           UnitDamagedEvent           attacker    damaged unit  (chance)
//   AddBuffOnSplashDamageSystem     UnitDamageRequestedEvent   attacker    its target    (chance; splash only)
//   AddBuffOnDeathDamageSystem      UnitKilledEvent            killed      enemies in DeathDamageRadius (chance)
//   AddBuffAssociateOnAttackSystem  UnitAttackedEvent          attacker    allies in BuffAssociateRadius,
//                                                                          at most BuffAssociateOnAttackCount
//   AddBuffAssociateSystem          every frame, every unit    each unit   allies in BuffAssociateRadius,
//                                                                          every BuffAssociateFrequency s
//
// The source must resolve (a dead unit not yet destroyed does); an empty key disables the rule;
// a chance draws once per event (PercentUtils::Roll) and only when the key is set. Receivers named
// by an id are passed on unresolved: the buff system skips those that are gone. Allies are the
// source's own side (a living source among them), enemies the other side, objects neither; the
// grid's range queries find units strictly inside the radius, in its scan order.
// AddBuffAssociateSystem adds the scaled frame time to each unit's buffAssociateTime and hands
// out once it reaches the frequency, then starts again from 0 (a remainder is dropped; a
// frequency of 0 hands out every frame, one range query per such unit per frame).
//
// AddShieldOnShieldRequestSystem (UnitAddShieldRequestedEvent): the unit's shield becomes
// clamp(old + requested, 0, 2 x its model's Health) (a ShieldComponent is added when it has
// none), and UnitShieldAddedEvent reports the requested strength, not the clamped one.
//
// Main thread only; the range queries read the grid's last completed pass.

#include <string>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

struct BuffReactionSetup {
    Events::UnitAddBuffRequestedEvent* addBuffRequestedEvent = nullptr;
    QuadrantSystem* quadrantSystem = nullptr;  // the three range rules
    Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
    Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
    Events::UnitKilledEvent* unitKilledEvent = nullptr;
    Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
    Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
};

// What every reaction shares: its name (for the missing-reference error) and its references.
class BuffReactionSystem : public hm::ecs::UpdateSystem {
protected:
    // Throws ArgumentNullException naming the first missing reference.
    BuffReactionSystem(const char* name, BuffReactionSetup setup);
    void Require(const void* reference, const char* name) const;
    void Request(const std::string& key, float duration, hm::ecs::EntityID receiver) const;

    const char* name_;
    BuffReactionSetup setup_;
};

class AddInitialBuffSystem final : public BuffReactionSystem {
public:
    explicit AddInitialBuffSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffSelfOnAttackSystem final : public BuffReactionSystem {
public:
    explicit AddBuffSelfOnAttackSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffSelfOnKillSystem final : public BuffReactionSystem {
public:
    explicit AddBuffSelfOnKillSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffOnDamageSystem final : public BuffReactionSystem {
public:
    explicit AddBuffOnDamageSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffOnSplashDamageSystem final : public BuffReactionSystem {
public:
    explicit AddBuffOnSplashDamageSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffOnDeathDamageSystem final : public BuffReactionSystem {
public:
    explicit AddBuffOnDeathDamageSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffAssociateOnAttackSystem final : public BuffReactionSystem {
public:
    explicit AddBuffAssociateOnAttackSystem(BuffReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBuffAssociateSystem final : public BuffReactionSystem {
public:
    explicit AddBuffAssociateSystem(BuffReactionSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* unitFilter_ = nullptr;
};

class AddShieldOnShieldRequestSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kMaxShieldHealthFactor = 2.0f;  // a shield holds at most twice the model's health

    struct Setup {
        Events::UnitAddShieldRequestedEvent* unitAddShieldRequestedEvent = nullptr;
        Events::UnitShieldAddedEvent* unitShieldAddedEvent = nullptr;
    };
    explicit AddShieldOnShieldRequestSystem(Setup setup);
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

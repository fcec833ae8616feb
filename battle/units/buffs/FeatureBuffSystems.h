#pragma once
// The special buffs: six systems, each watching UnitBuffAddedEvent / UnitBuffRemovedEvent for
// the buffs whose row names its feature (`BuffFeature`, compared exactly) and turning their
// presence into a state event, a flag or a component on the unit:
//
//   BuffStunSystem             "Stun"             Stun / Activate state events (humans only react)
//   BuffMassInfectionSystem    "Mass_Infection"   Died at once; a "Zombie" in its place when the
//                                                 buff goes (units whose model CanInfected only)
//   BuffInvulnerabilitySystem  "Invulnerability"  UnitComponent::isInvulnerable
//   BuffVampireSystem          "Vampire"          VampireMarker; each attack on a marked unit heals
//                                                 the attacker by "Zombie_Vampire"'s CurrentVampireHeal
//   BuffBloodyMarkSystem       "Bloody_Mark"      BloodyMarkComponent {row's BloodRate}
//   BuffBonesForDeathSystem    "Bones"            BonesCollectComponent {row's CurrentBonesForDeath}
//
// Added events first, then removed events, each in batch order. A removal undoes the feature only
// when no buff of that feature is left on the unit (another instance of a stacking buff, or
// another row of the same feature, keeps it; the flag or component then takes the values of the
// last such buff left), and a mass infection's zombie rises when its last such buff goes. Keys
// without a row are skipped (they come from the table, so only a changed table makes them); a
// missing "Zombie_Vampire" row is logged once and its heal skipped. Ids that do not resolve are
// skipped silently. Main thread only.

#include <string>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitBuffsModel;
class UnitBuffModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

namespace BuffFeatures {
inline constexpr const char* Stun = "Stun";
inline constexpr const char* MassInfection = "Mass_Infection";
inline constexpr const char* Invulnerability = "Invulnerability";
inline constexpr const char* Vampire = "Vampire";
inline constexpr const char* BloodyMark = "Bloody_Mark";
inline constexpr const char* Bones = "Bones";
}  // namespace BuffFeatures

struct SpecialBuffSetup {
    Code::Units::UnitBuffsModel* unitBuffsModel = nullptr;
    Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
    Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
    Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;  // mass infection only
    Events::UnitAttackedEvent* unitAttackedEvent = nullptr;              // vampire only
    Events::UnitHealRequestedEvent* unitHealRequestedEvent = nullptr;    // vampire only
};

// The buff-feature step shared by the six: OnAdded / OnRemoved for every event whose row has
// `feature` and whose unit resolves. `remaining` is the last buff of that feature still on the
// unit after a removal (null when none is left).
class SpecialBuffSystem : public hm::ecs::UpdateSystem {
public:
    void OnUpdate(float deltaTime) override;
    // The buff-feature step alone.
    void CheckBuff();

protected:
    // Throws ArgumentNullException naming the first missing reference.
    SpecialBuffSystem(const char* name, const char* feature, SpecialBuffSetup setup);
    virtual void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) = 0;
    virtual void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) = 0;
    void Require(const void* reference, const char* name) const;

    const char* name_;
    const char* feature_;
    SpecialBuffSetup setup_;

private:
    const Code::Units::UnitBuffModel* LastOfFeature(hm::ecs::Entity unit) const;
};

class BuffStunSystem final : public SpecialBuffSystem {
public:
    explicit BuffStunSystem(SpecialBuffSetup setup);

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
};

class BuffMassInfectionSystem final : public SpecialBuffSystem {
public:
    static constexpr const char* kZombieUnitType = "Zombie";
    explicit BuffMassInfectionSystem(SpecialBuffSetup setup);

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
};

class BuffInvulnerabilitySystem final : public SpecialBuffSystem {
public:
    explicit BuffInvulnerabilitySystem(SpecialBuffSetup setup);

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
};

class BuffVampireSystem final : public SpecialBuffSystem {
public:
    static constexpr const char* kVampireHealBuffKey = "Zombie_Vampire";
    struct VampireMarker {};

    explicit BuffVampireSystem(SpecialBuffSetup setup);
    // CheckAttack, then the buff-feature step.
    void OnUpdate(float deltaTime) override;
    void CheckAttack();

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
    bool loggedMissingRow_ = false;
};

class BuffBloodyMarkSystem final : public SpecialBuffSystem {
public:
    explicit BuffBloodyMarkSystem(SpecialBuffSetup setup);

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
};

class BuffBonesForDeathSystem final : public SpecialBuffSystem {
public:
    explicit BuffBonesForDeathSystem(SpecialBuffSetup setup);

private:
    void OnAdded(hm::ecs::Entity unit, const Code::Units::UnitBuffModel& buff) override;
    void OnRemoved(hm::ecs::Entity unit, const Code::Units::UnitBuffModel* remaining) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

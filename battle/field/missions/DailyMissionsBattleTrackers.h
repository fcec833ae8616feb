#pragma once
// The daily-mission trackers of battle events (meta/missions/DailyMissionsUpdateSystem.h):
//
//   {"type": "DailyMissionsSummonZombiesSystem", "event": "globals/UnitSpawnRequestedEvent"}
//       one per zombie raised by a tap (spawn type SpawnByClick), not auto spawns or rank bonuses
//   {"type": "DailyMissionsKillCiviliansSystem", "event": "globals/UnitKilledEvent"}
//       one per killed human whose unit model is "Civilian"
//   {"type": "DailyMissionsKillElitesSystem", "event": "globals/UnitKilledEvent"}
//       one per killed human of any other model
//   {"type": "DailyMissionsDeadZombiesSystem", "event": "globals/UnitKilledEvent"}
//       one per killed zombie
//   {"type": "DailyMissionsKnightAliveSystem", "event": "globals/LevelCompletedEvent"}
//       one per level won with the champion on the field and alive
//
// A kill whose unit is already gone (its id no longer live in the world) is skipped.

#include "battle/units/components/UnitEvents.h"
#include "meta/missions/DailyMissionsUpdateSystem.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

class DailyMissionsSummonZombiesSystem final : public DailyMissionsEventSystem<Simulation::Events::UnitSpawnRequestedEvent> {
public:
    using DailyMissionsEventSystem::DailyMissionsEventSystem;

protected:
    std::int32_t Amount(const Args& args) override {
        return args.spawnType == Args::SpawnType::SpawnByClick ? 1 : 0;
    }
};

class DailyMissionsKillUnitSystem : public DailyMissionsEventSystem<Simulation::Events::UnitKilledEvent> {
public:
    using DailyMissionsEventSystem::DailyMissionsEventSystem;

protected:
    std::int32_t Amount(const Args& args) final;
    virtual bool UnitMatches(const hm::ecs::Entity& entity) const = 0;
};

class DailyMissionsKillCiviliansSystem final : public DailyMissionsKillUnitSystem {
public:
    static constexpr const char* kCivilianModelKey = "Civilian";
    using DailyMissionsKillUnitSystem::DailyMissionsKillUnitSystem;

protected:
    bool UnitMatches(const hm::ecs::Entity& entity) const override;
};

class DailyMissionsKillElitesSystem final : public DailyMissionsKillUnitSystem {
public:
    using DailyMissionsKillUnitSystem::DailyMissionsKillUnitSystem;

protected:
    bool UnitMatches(const hm::ecs::Entity& entity) const override;
};

class DailyMissionsDeadZombiesSystem final : public DailyMissionsKillUnitSystem {
public:
    using DailyMissionsKillUnitSystem::DailyMissionsKillUnitSystem;

protected:
    bool UnitMatches(const hm::ecs::Entity& entity) const override;
};

class DailyMissionsKnightAliveSystem final : public DailyMissionsEventSystem<LevelMap::LevelCompletedEvent> {
public:
    using DailyMissionsEventSystem::DailyMissionsEventSystem;
    void OnAwake() override;

protected:
    std::int32_t Amount(const Args& args) override;

private:
    hm::ecs::Filter* champion_ = nullptr;
};

// Makes the trackers above resolvable by name.
void RegisterDailyMissionsBattleTrackers();

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

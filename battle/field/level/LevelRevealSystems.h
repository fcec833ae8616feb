#pragma once
// What a level shows the player about its unit types:
//
// UnitShowInStatsSystem: every unit type asked for by a spawn request gets its saved
// CanShowInStats flag set (the stats screen lists it from then on).
//   {"type": "UnitShowInStatsSystem", "units": "models/Units",
//    "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent"}
//
// LevelBossRevealSystem and LevelUnitRevealSystem, the reveal collectors: on their first update
// after start (once per level) they collect the unit types of this frame's spawn requests, of the
// requests queued for the next frame and of every unit in the world, in the order first seen.
//   - the boss collector sets levelRevealedBosses to the boss types: at every load of a level
//     that holds them;
//   - the unit collector keeps the non-boss types not yet Revealed, sets their saved Revealed
//     flag (so a type is revealed once per saved game), sets levelRevealedUnits to them and
//     unitWasSpawned to true. Disposing it clears unitWasSpawned.
// Start empties the list global. A type missing from the unit table throws from the table model.
//   {"type": "LevelBossRevealSystem", "units": "models/Units", "levelRevealedBosses": "globals/LevelRevealedBosses",
//    "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent"}
//   {"type": "LevelUnitRevealSystem", "units": "models/Units", "levelRevealedUnits": "globals/LevelRevealedUnits",
//    "unitWasSpawned": "globals/UnitWasSpawned", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent"}
//
// The collectors see the scene's placed units only when the spawn-point system stands before
// them in the scene's list.

#include <string>
#include <vector>

#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
}

namespace BWK::Hollowmere::ECS::Code::Level {

class UnitShowInStatsSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Units::UnitsModel* units = nullptr;
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
    };

    UnitShowInStatsSystem() = default;
    explicit UnitShowInStatsSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

// The two collectors' shared first-update walk.
class LevelRevealSystemBase : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Units::UnitsModel* units = nullptr;
        Skerrow::Globals::GlobalVariableListString* revealed = nullptr;  // levelRevealedBosses or levelRevealedUnits
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableBool* unitWasSpawned = nullptr;  // the unit collector's only
    };

    LevelRevealSystemBase() = default;
    explicit LevelRevealSystemBase(Setup setup) : setup_(setup) {}

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    void ReadCommonFields(hm::engine::AssetReader& reader, const char* listField);
    // Keeps what the collector lists, in order; marks what it must.
    virtual std::vector<std::string> Reveal(const std::vector<std::string>& types) = 0;
    virtual void OnCollected() {}

    Setup setup_;

private:
    void Collect(const std::string& type);

    std::vector<std::string> types_;  // the set, in the order first seen
    hm::ecs::Filter* units_ = nullptr;
    bool initialized_ = false;
};

class LevelBossRevealSystem final : public LevelRevealSystemBase {
public:
    using LevelRevealSystemBase::LevelRevealSystemBase;
    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    std::vector<std::string> Reveal(const std::vector<std::string>& types) override;
};

class LevelUnitRevealSystem final : public LevelRevealSystemBase {
public:
    using LevelRevealSystemBase::LevelRevealSystemBase;
    void ReadFields(hm::engine::AssetReader& reader) override;
    void Dispose() override;

protected:
    std::vector<std::string> Reveal(const std::vector<std::string>& types) override;
    void OnCollected() override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level

#pragma once
// The unit rules of a battle scene: the scene component that, while its object is active, runs
// the battle's unit systems (spawning, parameters, the spatial grid, buffs, combat and its economy
// reactions, the unit states, the two state machines, movement; the grid's after-frame step and
// the body update) as one systems group of the default world, in the order the battle needs
// (battle/field/installer/UnitSystemList.cpp lists and explains it).
//
//   {"type": "UnitSystemsInstaller", "order": 310, "units": "models/Units", "unitBuffs": "models/UnitBuffs",
//    "currencies": "models/Currencies",
//    "chances": "models/Chances", "locationKey": "globals/LocationKey",
//    "currencyAddEvent": "globals/CurrencyAddEvent", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent",
//    "unitSpawnedEvent": "globals/UnitSpawnedEvent", "unitKilledEvent": "globals/UnitKilledEvent",
//    "zombieSpawnOnClickSystem": "systems/ZombieSpawnOnClickSystem", "staticColliderLayerMask": 256,
//    "boneSpawnRequestedEvent": "globals/BoneSpawnRequestedEvent"}
//
// With "worldContext": "contexts/World" (a WorldContext asset) its three layer masks replace
// "staticColliderLayerMask".
//
// The events the level's and the tap's systems share with the units are assets of the installer's
// asset set; the unit rules' own events (attacks, damage, healing, buffs, bullets, shields, bones,
// champion points) live in the component; the kills' bone requests are the named global when
// "boneSpawnRequestedEvent" is given (the bone piles' systems read it), else the component's own.
// The tap system and the rank-up bonus system named ("zombieBonusOnRankUpSystem") are handed the
// grid's walkability.
// The special units' features, the battle effects and the unit sounds run as one block right
// before the name list (UnitSystemList::Specials()); the unit sounds resolve in the installer's
// asset set.
// The currency system that applies the reactions' CurrencyAddEvent runs in the logic scene.
// The champion: with "levelRunning" (the level flag) its behaviour runs among the unit rules
// (UnitSystemList::Champion()); "megaKnightLifetimeSystem" names the system that fields it, which
// is handed the unit rules' destroy requests for its revive; "addMegaKnightPointsEvent" names the
// global its points go to (the logic scene's points system reads it), else they stay here.
// A name that is no asset of the right kind throws on enable, naming the field; nothing is added.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace hm::ecs {
class World;
class SystemsGroup;
class Initializer;
}  // namespace hm::ecs

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion {
class MegaKnightLifetimeSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation {

class UnitSystemsInstaller final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "UnitSystemsInstaller";

    UnitSystemsInstaller();
    ~UnitSystemsInstaller() override;

    void Load(hm::engine::ComponentReader& reader) override;
    hm::ecs::SystemsGroup* Group() const { return group_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Names {
        int order = 0;
        std::string units, unitBuffs, currencies, chances, locationKey, currencyAddEvent;
        std::string unitSpawnRequestedEvent, unitSpawnedEvent, unitKilledEvent, zombieSpawnOnClickSystem;
        std::string unitKeys, dropGuids, locationDropGuids;  // list globals for the screens
        std::string boneSpawnRequestedEvent;                 // "": the component's own
        std::string zombieBonusOnRankUpSystem;               // "": none
        std::string worldContext;  // the layer masks' asset; empty: staticColliderLayerMask for all three
        std::string addMegaKnightPointsEvent;  // "": the component's own (the points reach nobody)
        std::string levelRunning;              // "": no champion behaviour
        std::string megaKnightLifetimeSystem;  // "": none
        int staticColliderLayerMask = 0;
    };
    struct OwnEvents;

    Names names_;
    std::unique_ptr<OwnEvents> events_;
    hm::ecs::World* world_ = nullptr;
    hm::ecs::SystemsGroup* group_ = nullptr;
    Systems::Champion::MegaKnightLifetimeSystem* megaKnightLifetime_ = nullptr;  // handed our destroy requests
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

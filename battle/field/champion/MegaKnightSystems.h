#pragma once
// The champion in battle.
//
//   MegaKnightLifetimeSystem   while the champion is enabled and none is on the field, asks for
//       one (the hero key's unit) at the graveyard's champion point, once no other spawn request
//       is pending this frame or the next: a busy frame only delays it. Without a graveyard (a
//       town still being laid out) it waits too. `Revive()` asks for the removal of every
//       champion on the field; the spawn rule then brings a fresh one.
//   MegaKnightBehaviourSystem  every frame, for each champion: its control's activation follows
//       the level-running flag, the control steps, and a hit the control reports becomes a
//       UnitAttackedEvent on the closest enemy (none: the hit is dropped), with crit and splash
//       rolled from the unit model's chances; a champion that was killed (UnitFsmEvents::Died)
//       plays its death and stays on the field until revived.
//
// The lifetime system is an asset, so the revive flow can name it; the battle scene's unit
// installer hands it the unit rules' destroy requests ("megaKnightLifetimeSystem") and a scene
// installer runs it:
//   {"type": "MegaKnightLifetimeSystem", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent",
//    "megaKnightEnabled": "globals/MegaKnightEnabled", "heroKey": "globals/MegaKnightHeroKey"}
// The behaviour system is one of the unit rules (UnitSystemList::Champion(), added by the unit
// installer when it is given the level-running flag). Main thread only.

#include <memory>
#include <vector>

#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
struct GraveyardSpawnPointComponent;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion {

class MegaKnightLifetimeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableBool* megaKnightEnabled = nullptr;
        Skerrow::Globals::GlobalVariableString* heroKey = nullptr;
    };

    MegaKnightLifetimeSystem();
    explicit MegaKnightLifetimeSystem(Setup setup);
    ~MegaKnightLifetimeSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void SetUnitDestroyRequestedEvent(Events::UnitDestroyRequestedEvent* event) { setup_.unitDestroyRequestedEvent = event; }
    // Throws hm::core::ArgumentNullException naming a field still missing.
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // A destroy request for every champion on the field (nothing before the system woke up or
    // while no battle handed it its destroy requests).
    void Revive();

private:
    bool SpawnRequestPending() const;

    Setup setup_;
    hm::ecs::Filter* champions_ = nullptr;
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
};

class MegaKnightBehaviourSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        WorldContext worldContext{};
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
    };

    // Throws hm::core::ArgumentNullException naming a missing field.
    explicit MegaKnightBehaviourSystem(Setup setup);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    hm::ecs::Filter* champions_ = nullptr;
    hm::ecs::Filter* died_ = nullptr;
    std::vector<hm::ecs::Entity> dying_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion

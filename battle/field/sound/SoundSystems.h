#pragma once
// The battle's sounds: six small update systems that watch the battle events and play through
// the sound manager (nothing without one).
//
//   PlaySoundOnRankUpSystem       its sound once     RankUpEvent has a batch this frame
//   PlaySoundOnZombieSpawnSystem  its sound once     the spawn batch holds a live zombie
//   PlaySoundOnZombieRiseSystem   its sound once     ... one spawned as a risen civilian (DeadCivilian)
//   PlaySoundOnUnitAttackSystem   attacker's Attack  per UnitAttackedEvent whose attacker lives
//   PlaySoundOnUnitDamagedSystem  target's Damage    per UnitDamageRequestedEvent whose target lives
//   PlaySoundOnUnitKilledSystem   killed unit's Die  per UnitKilledEvent whose target lives
//
// The first three are assets of the level scene's installer:
//   {"type": "PlaySoundOnRankUpSystem", "soundContainer": "sounds/RankUp", "rankUpEvent": "globals/RankUpEvent"}
//   {"type": "PlaySoundOnZombieSpawnSystem", "soundContainer": "sounds/ZombieSpawn",
//    "unitSpawnedEvent": "globals/UnitSpawnedEvent"}                (the same for ...ZombieRiseSystem)
// The unit systems run with the unit rules and resolve a row's sound names (UnitModel::Sounds(),
// asset names; empty: none) in the asset set they are handed, once per name (no set: silent); a
// name that is no sound asset is logged once and stays silent. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "battle/units/components/UnitEvents.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/progression/RankUpEvent.h"
#include "platform/ecs/System.h"

namespace Velloran::Install {
class ScriptableAssetSet;
}
namespace BWK::Hollowmere::Scripts {
class SoundAsset;
}

namespace BWK::Hollowmere::ECS::Code::Sound {

namespace Events = Simulation::Events;
using Scripts::SoundAsset;

// Plays a sound asset through the live sound manager, when there is one.
void PlayOneShot(const SoundAsset& sound);

// ---- One sound per frame ----

class PlaySoundOnRankUpSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const SoundAsset* soundContainer = nullptr;  // owned by the asset set
        Progression::RankUpEvent* rankUpEvent = nullptr;
    };
    PlaySoundOnRankUpSystem() = default;
    explicit PlaySoundOnRankUpSystem(Setup setup) : setup_(std::move(setup)) {}
    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

class PlaySoundOnZombieSpawnSystem : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const SoundAsset* soundContainer = nullptr;  // owned by the asset set
        Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
        bool risenCiviliansOnly = false;  // the rise system's rule
    };
    PlaySoundOnZombieSpawnSystem() = default;
    explicit PlaySoundOnZombieSpawnSystem(Setup setup) : setup_(std::move(setup)) {}
    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

protected:
    explicit PlaySoundOnZombieSpawnSystem(bool risenCiviliansOnly) { setup_.risenCiviliansOnly = risenCiviliansOnly; }

private:
    Setup setup_;
};

// The spawn sound's rule narrowed to civilians rising as zombies.
class PlaySoundOnZombieRiseSystem final : public PlaySoundOnZombieSpawnSystem {
public:
    PlaySoundOnZombieRiseSystem() : PlaySoundOnZombieSpawnSystem(true) {}
    explicit PlaySoundOnZombieRiseSystem(Setup setup) : PlaySoundOnZombieSpawnSystem(MakeRise(std::move(setup))) {}

private:
    static Setup MakeRise(Setup setup) {
        setup.risenCiviliansOnly = true;
        return setup;
    }
};

// ---- Unit sounds ----

// The events the unit sound systems read and where their sound names resolve.
struct UnitSoundSetup {
    Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
    Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
    Events::UnitKilledEvent* unitKilledEvent = nullptr;
    Velloran::Install::ScriptableAssetSet* assets = nullptr;
};

class UnitSoundSystem : public hm::ecs::UpdateSystem {
protected:
    UnitSoundSystem(const char* name, UnitSoundSetup setup);
    // Plays the unit's sound that `slot` names (attack, damage or die), when the unit lives.
    template <class TSlot>
    void PlayOf(hm::ecs::EntityID id, TSlot slot);

    const char* name_;
    UnitSoundSetup setup_;

private:
    const SoundAsset* Resolve(const std::string& name);
    std::unordered_map<std::string, std::shared_ptr<SoundAsset>> sounds_;
};

class PlaySoundOnUnitAttackSystem final : public UnitSoundSystem {
public:
    explicit PlaySoundOnUnitAttackSystem(UnitSoundSetup setup);
    void OnUpdate(float deltaTime) override;
};

class PlaySoundOnUnitDamagedSystem final : public UnitSoundSystem {
public:
    explicit PlaySoundOnUnitDamagedSystem(UnitSoundSetup setup);
    void OnUpdate(float deltaTime) override;
};

class PlaySoundOnUnitKilledSystem final : public UnitSoundSystem {
public:
    explicit PlaySoundOnUnitKilledSystem(UnitSoundSetup setup);
    void OnUpdate(float deltaTime) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Sound

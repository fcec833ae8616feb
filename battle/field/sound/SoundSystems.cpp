/*
 * Each update system here turns a frame's battle events into sounds, and all of them end in
 * PlayOneShot and the live sound manager. The rank-up and zombie systems hold one fixed sound and
 * play it at most once per update. The unit systems call PlayOf for each event: it finds the unit,
 * asks its model for a sound name and has Resolve turn the name into an asset. Resolve remembers
 * each outcome, failures included, for the life of its system. A unit that has left the world by
 * the time of the update makes no sound.
 */
#include "battle/field/sound/SoundSystems.h"

#include <exception>

#include "battle/field/sound/SoundAsset.h"
#include "battle/field/sound/SoundManager.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Sound {

using Simulation::Components::UnitComponent;
using Sounds = Units::UnitModel::UnitSounds;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// Looks the manager up on each call instead of keeping a pointer, since a newer manager may
// replace it. Without one the sound is dropped, not queued.
void PlayOneShot(const SoundAsset& sound) {
    if (Scripts::SoundManager* manager = Scripts::SoundManager::Instance()) manager->PlayOneShotSound(sound);
}

namespace {

// Shared by both ReadFields below, so the two assets use the same field name and report a missing
// sound in the same words.
const SoundAsset* ReadSound(hm::engine::AssetReader& reader) {
    const SoundAsset* sound = Velloran::Install::ReadReference<SoundAsset>(reader, "soundContainer");
    if (sound == nullptr) reader.Fail("soundContainer", "needs a sound asset");
    return sound;
}

}  // namespace

// ---- One sound per frame ----

void PlaySoundOnRankUpSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.soundContainer = ReadSound(reader);
    setup_.rankUpEvent = &Skerrow::Globals::ScriptableGlobal<Progression::RankUpEvent>::Read(reader, "rankUpEvent");
}

// A default-built system has null fields until ReadFields runs, so both are checked before use.
void PlaySoundOnRankUpSystem::OnUpdate(float) {
    if (setup_.soundContainer && setup_.rankUpEvent && setup_.rankUpEvent->IsPublished()) PlayOneShot(*setup_.soundContainer);
}

void PlaySoundOnZombieSpawnSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.soundContainer = ReadSound(reader);
    setup_.unitSpawnedEvent = &Skerrow::Globals::ScriptableGlobal<Events::UnitSpawnedEvent>::Read(reader, "unitSpawnedEvent");
}

void PlaySoundOnZombieSpawnSystem::OnUpdate(float) {
    if (!setup_.soundContainer || !setup_.unitSpawnedEvent) return;
    hm::ecs::World& world = World();
    for (const Events::UnitSpawnedEvent::Args& spawned : setup_.unitSpawnedEvent->BatchedChanges()) {
        // The rise system shares this loop: with the flag set, a zombie spawned by LevelLoad is
        // passed over and only a DeadCivilian one counts.
        if (setup_.risenCiviliansOnly && spawned.spawnType != SpawnType::DeadCivilian) continue;
        hm::ecs::Entity unit;
        // An id can outlast its entity, so it is looked up first. In a batch of civilian, zombie,
        // zombie, the second entry plays the sound and the third is never looked at.
        if (!world.TryGetEntity(spawned.entityID, unit) || !Simulation::UnitEntityExtensions::IsZombieCategory(unit)) continue;
        PlayOneShot(*setup_.soundContainer);
        return;  // once a frame, however many rose
    }
}

// ---- Unit sounds ----

UnitSoundSystem::UnitSoundSystem(const char* name, UnitSoundSetup setup) : name_(name), setup_(setup) {}

const SoundAsset* UnitSoundSystem::Resolve(const std::string& name) {
    auto found = sounds_.find(name);
    if (found != sounds_.end()) return found->second.get();
    std::shared_ptr<SoundAsset> sound;
    try {
        sound = setup_.assets->TryLoad<SoundAsset>(name);
        if (!sound) hm::core::Log::Error(name_, "no sound asset '" + name + "'");
    } catch (const std::exception& error) {
        hm::core::Log::Error(name_, "sound '" + name + "' did not load: " + error.what());
    }
    // A null is stored too, so a missing or failing name is logged once and later calls end at the
    // find above. The map's shared_ptr keeps a loaded asset alive behind the raw pointer returned.
    return sounds_.emplace(name, std::move(sound)).first->second.get();
}

// The slot is a pointer to a UnitSounds method, so one body serves attack, damage and die. That
// body is visible only in this .cpp, so a new system that calls it belongs here too.
template <class TSlot>
void UnitSoundSystem::PlayOf(hm::ecs::EntityID id, TSlot slot) {
    if (setup_.assets == nullptr) return;
    hm::ecs::Entity entity;
    if (!World().TryGetEntity(id, entity)) return;
    const UnitComponent* unit = entity.TryGet<UnitComponent>();
    if (unit == nullptr || unit->model == nullptr) return;
    const std::string& name = (unit->model->Sounds().*slot)();
    if (name.empty()) return;
    if (const SoundAsset* sound = Resolve(name)) PlayOneShot(*sound);
}

PlaySoundOnUnitAttackSystem::PlaySoundOnUnitAttackSystem(UnitSoundSetup setup)
    : UnitSoundSystem("PlaySoundOnUnitAttackSystem", setup) {
    // OnUpdate uses this event unchecked, so a missing one must stop construction. The setup's
    // other events may stay null for this system.
    if (!setup_.unitAttackedEvent) throw hm::core::ArgumentNullException("[PlaySoundOnUnitAttackSystem] unitAttackedEvent");
}

void PlaySoundOnUnitAttackSystem::OnUpdate(float) {
    for (const auto& attack : setup_.unitAttackedEvent->BatchedChanges()) PlayOf(attack.attackerEntityID, &Sounds::Attack);
}

PlaySoundOnUnitDamagedSystem::PlaySoundOnUnitDamagedSystem(UnitSoundSetup setup)
    : UnitSoundSystem("PlaySoundOnUnitDamagedSystem", setup) {
    if (!setup_.unitDamageRequestedEvent)
        throw hm::core::ArgumentNullException("[PlaySoundOnUnitDamagedSystem] unitDamageRequestedEvent");
}

void PlaySoundOnUnitDamagedSystem::OnUpdate(float) {
    for (const auto& damage : setup_.unitDamageRequestedEvent->BatchedChanges())
        PlayOf(damage.targetEntityID, &Sounds::Damage);
}

PlaySoundOnUnitKilledSystem::PlaySoundOnUnitKilledSystem(UnitSoundSetup setup)
    : UnitSoundSystem("PlaySoundOnUnitKilledSystem", setup) {
    if (!setup_.unitKilledEvent) throw hm::core::ArgumentNullException("[PlaySoundOnUnitKilledSystem] unitKilledEvent");
}

// The sound name comes from the killed unit's own model, so the entity must still be in the world
// with its UnitComponent when this runs.
void PlaySoundOnUnitKilledSystem::OnUpdate(float) {
    for (const auto& kill : setup_.unitKilledEvent->BatchedChanges()) PlayOf(kill.targetEntityID, &Sounds::Die);
}

}  // namespace BWK::Hollowmere::ECS::Code::Sound

#pragma once
// The unit events: global next-frame events (foundation/globals/GlobalEvents.h). Raising one
// queues its `Args`; during the whole next frame every system reads the same batch, in raising
// order, whatever its place in the frame; the batch is then dropped. Each link of a chain of
// reactions therefore costs one frame.
//
// Events carry entity ids, never entity references. A reader resolves each id in its world
// (`World::TryGetEntity`: live when its slot holds an entity of the same generation) and skips,
// without a message, an entry whose id is not live.
//
// The events are owned by whoever sets up the battle (the scene installer, the test bench) and
// handed to the systems by reference.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/globals/GlobalEvents.h"
#include "meta/models/units/AttackType.h"
#include "platform/ecs/EntityID.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {
class PersistentEvent;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Events {

using hm::ecs::EntityID;
using Units::AttackType;

// A unit event with its arguments record `Args` and its name.
template <class TArgs>
class UnitEvent : public Skerrow::Globals::NextFrameEvent<TArgs> {
public:
    using Args = TArgs;
    using Skerrow::Globals::NextFrameEvent<TArgs>::NextFrameEvent;
};

// ---- Spawning ----

struct UnitSpawnRequestedEventArgs {
    // Why a unit is spawned.
    enum class SpawnType : std::int32_t {
        Unknown = 0,
        Resurrect = 1,
        DeadCivilian = 2,
        LevelLoad = 3,
        SpawnByClick = 4,
        RankUpBonus = 5,
    };

    std::string unitType{};                 // key of the unit's row in the unit table model
    glm::vec3 spawnPoint{0.0f};             // requested ground point (its y is not used)
    std::optional<glm::quat> rotation{};    // facing; none: a random facing
    std::shared_ptr<const hm::engine::SceneTemplate> customPrefab{};  // instead of the row's template
    std::optional<float> healthOverride{};  // starting health instead of the model's full health
    std::optional<std::int32_t> featureCountOverride{};
    std::shared_ptr<PersistentEvent> destroyEvent{};  // invoked when a destroy request removes the unit
    bool allowSpawnInNonWalkableArea = false;
    SpawnType spawnType = SpawnType::Unknown;
    bool isRankBonusUnit = false;           // gets the bonus buff
    std::string persistentGuid{};           // id of the level spawn point, copied into UnitComponent
};
class UnitSpawnRequestedEvent final : public UnitEvent<UnitSpawnRequestedEventArgs> {
public:
    UnitSpawnRequestedEvent() : UnitEvent("UnitSpawnRequestedEvent") {}
};

struct UnitSpawnedEventArgs {
    EntityID entityID{};
    UnitSpawnRequestedEventArgs::SpawnType spawnType = UnitSpawnRequestedEventArgs::SpawnType::Unknown;
};
class UnitSpawnedEvent final : public UnitEvent<UnitSpawnedEventArgs> {
public:
    UnitSpawnedEvent() : UnitEvent("UnitSpawnedEvent") {}
};

// ---- Attacks ----

struct UnitAttackedEventArgs {
    EntityID attackerEntityID{};
    EntityID targetEntityID{};
    glm::vec3 position{0.0f};  // exactly zero: no position
    AttackType attackType = AttackType::Unknown;
    bool crit = false;
    bool splash = false;
};
class UnitAttackedEvent final : public UnitEvent<UnitAttackedEventArgs> {
public:
    UnitAttackedEvent() : UnitEvent("UnitAttackedEvent") {}
};

struct UnitBulletAttackRequestedEventArgs {
    EntityID attackerEntityID{};
    EntityID targetEntityID{};
    glm::vec3 position{0.0f};  // where the bullet flies to
};
class UnitBulletAttackRequestedEvent final : public UnitEvent<UnitBulletAttackRequestedEventArgs> {
public:
    UnitBulletAttackRequestedEvent() : UnitEvent("UnitBulletAttackRequestedEvent") {}
};

struct UnitBulletAttackedEventArgs {
    EntityID attackerEntityID{};
    glm::vec3 position{0.0f};  // where the bullet ended
};
class UnitBulletAttackedEvent final : public UnitEvent<UnitBulletAttackedEventArgs> {
public:
    UnitBulletAttackedEvent() : UnitEvent("UnitBulletAttackedEvent") {}
};

struct UnitDodgedEventArgs {
    EntityID attackerEntityID{};
    EntityID targetEntityID{};
    glm::vec3 position{0.0f};
    bool crit = false;
};
class UnitDodgedEvent final : public UnitEvent<UnitDodgedEventArgs> {
public:
    UnitDodgedEvent() : UnitEvent("UnitDodgedEvent") {}
};

// A unit started attacking and its row has a special effect: the battlefield plays a copy of
// `effectPrefab` at `position` and `rotation`.
struct SpecialEffectRequestedEventArgs {
    std::shared_ptr<const hm::engine::SceneTemplate> effectPrefab{};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
class SpecialEffectRequestedEvent final : public UnitEvent<SpecialEffectRequestedEventArgs> {
public:
    SpecialEffectRequestedEvent() : UnitEvent("SpecialEffectRequestedEvent") {}
};

// ---- Damage, kills and destruction ----

struct UnitDamageRequestedEventArgs {
    EntityID attackerEntityID{};
    EntityID targetEntityID{};
    float damage = 0.0f;
    AttackType attackType = AttackType::Unknown;
    bool crit = false;
    bool splash = false;
};
class UnitDamageRequestedEvent final : public UnitEvent<UnitDamageRequestedEventArgs> {
public:
    UnitDamageRequestedEvent() : UnitEvent("UnitDamageRequestedEvent") {}
};

struct UnitDamageResistedEventArgs {
    EntityID entityID{};  // the target
    float sourceDamage = 0.0f;
    float resistedDamage = 0.0f;
    float appliedDamage = 0.0f;
    AttackType attackType = AttackType::Unknown;
};
class UnitDamageResistedEvent final : public UnitEvent<UnitDamageResistedEventArgs> {
public:
    UnitDamageResistedEvent() : UnitEvent("UnitDamageResistedEvent") {}
};

struct UnitDamagedEventArgs {
    EntityID targetEntityID{};
    EntityID attackerEntityID{};
    float damage = 0.0f;  // health actually lost
    AttackType attackType = AttackType::Unknown;
    bool crit = false;
};
class UnitDamagedEvent final : public UnitEvent<UnitDamagedEventArgs> {
public:
    UnitDamagedEvent() : UnitEvent("UnitDamagedEvent") {}
};

struct UnitKilledEventArgs {
    EntityID targetEntityID{};    // the unit that died
    EntityID attackerEntityID{};  // the unit itself for a kamikaze
};
class UnitKilledEvent final : public UnitEvent<UnitKilledEventArgs> {
public:
    UnitKilledEvent() : UnitEvent("UnitKilledEvent") {}
};

struct UnitDestroyRequestedEventArgs {
    EntityID entityID{};
};
class UnitDestroyRequestedEvent final : public UnitEvent<UnitDestroyRequestedEventArgs> {
public:
    UnitDestroyRequestedEvent() : UnitEvent("UnitDestroyRequestedEvent") {}
};

struct UnitDisableRequestedEventArgs {
    EntityID entityID{};
};
class UnitDisableRequestedEvent final : public UnitEvent<UnitDisableRequestedEventArgs> {
public:
    UnitDisableRequestedEvent() : UnitEvent("UnitDisableRequestedEvent") {}
};

// ---- Healing ----

struct UnitHealRequestedEventArgs {
    EntityID targetEntityID{};
    float heal = 0.0f;
    bool crit = false;
};
class UnitHealRequestedEvent final : public UnitEvent<UnitHealRequestedEventArgs> {
public:
    UnitHealRequestedEvent() : UnitEvent("UnitHealRequestedEvent") {}
};

struct UnitHealedEventArgs {
    EntityID targetEntityID{};
    float heal = 0.0f;  // health actually gained
    bool crit = false;
};
class UnitHealedEvent final : public UnitEvent<UnitHealedEventArgs> {
public:
    UnitHealedEvent() : UnitEvent("UnitHealedEvent") {}
};

// ---- Buffs and shields ----

struct UnitAddBuffRequestedEventArgs {
    std::string buffKey{};
    float duration = 0.0f;  // seconds
    EntityID targetID{};
};
class UnitAddBuffRequestedEvent final : public UnitEvent<UnitAddBuffRequestedEventArgs> {
public:
    UnitAddBuffRequestedEvent() : UnitEvent("UnitAddBuffRequestedEvent") {}
};

struct UnitRemoveBuffRequestedEventArgs {
    std::string buffKey{};
    EntityID unitEntityID{};
};
class UnitRemoveBuffRequestedEvent final : public UnitEvent<UnitRemoveBuffRequestedEventArgs> {
public:
    UnitRemoveBuffRequestedEvent() : UnitEvent("UnitRemoveBuffRequestedEvent") {}
};

struct UnitBuffAddedEventArgs {
    std::string buffKey{};
    EntityID unitEntityID{};
};
class UnitBuffAddedEvent final : public UnitEvent<UnitBuffAddedEventArgs> {
public:
    UnitBuffAddedEvent() : UnitEvent("UnitBuffAddedEvent") {}
};

struct UnitBuffRemovedEventArgs {
    std::string buffKey{};
    EntityID unitEntityID{};
};
class UnitBuffRemovedEvent final : public UnitEvent<UnitBuffRemovedEventArgs> {
public:
    UnitBuffRemovedEvent() : UnitEvent("UnitBuffRemovedEvent") {}
};

struct UnitAddShieldRequestedEventArgs {
    EntityID targetID{};
    float shieldStrength = 0.0f;
};
class UnitAddShieldRequestedEvent final : public UnitEvent<UnitAddShieldRequestedEventArgs> {
public:
    UnitAddShieldRequestedEvent() : UnitEvent("UnitAddShieldRequestedEvent") {}
};

struct UnitShieldAddedEventArgs {
    EntityID targetID{};
    float shieldStrength = 0.0f;
};
class UnitShieldAddedEvent final : public UnitEvent<UnitShieldAddedEventArgs> {
public:
    UnitShieldAddedEvent() : UnitEvent("UnitShieldAddedEvent") {}
};

struct UnitShieldRemovedEventArgs {
    EntityID targetID{};
};
class UnitShieldRemovedEvent final : public UnitEvent<UnitShieldRemovedEventArgs> {
public:
    UnitShieldRemovedEvent() : UnitEvent("UnitShieldRemovedEvent") {}
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Events

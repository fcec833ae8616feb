/*
 * Turns batches of unit events into follow-up events: currency gains, bones, unit spawns and
 * champion points. Each update walks its batch, looks the entity ids up again and publishes
 * through NextFrame, leaving the payout or spawn itself to the readers of those events. The income
 * systems take their rate from a currency that the shared base finds in OnAwake, so awake has to
 * succeed before they pay anything. The resurrection systems work in two steps: a kill puts a
 * marker component on the corpse and lengthens its stay, and a destroy request for the same entity
 * finds the marker and asks for the spawn.
 */
#include "battle/units/rules/EconomyReactionSystems.h"

#include <cmath>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/ecs/LookupExtensions.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitModel.h"
#include "meta/world/Chances.h"
#include "meta/world/CoreConstants.h"
#include "meta/world/LocationDefComponent.h"
#include "meta/world/PercentUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::TransformComponent;
using Components::UnitComponent;
using Currencies::CurrencyAddEvent;
using Skerrow::Numeric::BigDouble;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

namespace {

// A unit that resolves, with its record and body; false otherwise.
struct ResolvedUnit {
    // Filled by Resolve. The pointers may be used only after it returned true, because Model()
    // dereferences unit and model without a check.
    hm::ecs::Entity entity;
    UnitComponent* unit = nullptr;
    TransformComponent* transform = nullptr;
    const Code::Units::UnitModel& Model() const { return *unit->model; }
};

// Entity, unit record, model and transform must all be present, which lets callers skip their own
// null checks. After false, out may be partly filled and must not be read.
bool Resolve(hm::ecs::World& world, hm::ecs::EntityID id, ResolvedUnit& out) {
    if (!world.TryGetEntity(id, out.entity)) return false;
    out.unit = out.entity.TryGet<UnitComponent>();
    out.transform = out.entity.TryGet<TransformComponent>();
    return out.unit && out.unit->model && out.transform;
}

// Widens to double first, so that the products below are formed in BigDouble and not in float.
BigDouble Big(float value) { return BigDouble(static_cast<double>(value)); }

}  // namespace

// ---- EconomyReactionSystem ----

EconomyReactionSystem::EconomyReactionSystem(const char* name, EconomyReactionSetup setup, CurrencyKind kind)
    : name_(name), setup_(setup), kind_(kind) {
    // Systems of kind None use no location currency: they can be built without these two fields,
    // and currency_ stays null for them.
    if (kind_ == CurrencyKind::None) return;
    Require(setup_.currencies, "currencies");
    Require(setup_.locationKey, "locationKey");
}

// The prefix tells which of the systems sharing this setup lacks the field, for example
// "[AddBloodOnHumanDamagedSystem] currencies". name_ is a bare pointer, so it has to outlive the
// system; the constructors below pass string literals.
void EconomyReactionSystem::ThrowMissing(const char* field) const {
    throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + field);
}

// The location key is read once, here. A later change of its value does not reach currency_ until
// awake runs again, so the key must be set before this point.
void EconomyReactionSystem::OnAwake() {
    if (kind_ == CurrencyKind::None) return;
    auto locations = Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World());
    const Locations::LocationDefComponent location = locations.GetData(setup_.locationKey->Value());
    // The reference points into the local row copy, which lives until the function ends. Every
    // kind other than Blood and Brains falls through to the bones key, so a new CurrencyKind needs
    // a branch of its own.
    const std::string& key = kind_ == CurrencyKind::Blood    ? location.bloodKey
                             : kind_ == CurrencyKind::Brains ? location.brainsKey
                                                             : location.bonesKey;
    // Keeps the address and not a copy, so the entry must stay in place for as long as this system
    // runs.
    currency_ = &setup_.currencies->Get(key);
}

// ---- Blood, brains, bones ----

AddBloodOnHumanDamagedSystem::AddBloodOnHumanDamagedSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("AddBloodOnHumanDamagedSystem", setup, CurrencyKind::Blood) {
    // The base constructor has already checked currencies and locationKey, as the kind is not
    // None.
    Require(setup_.unitDamagedEvent, "unitDamagedEvent");
    Require(setup_.currencyAddEvent, "currencyAddEvent");
}

void AddBloodOnHumanDamagedSystem::OnUpdate(float) {
    if (!currency_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    for (const Events::UnitDamagedEvent::Args& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        ResolvedUnit target, attacker;
        // The attacker must resolve as well, since its parameters supply one of the factors.
        if (!Resolve(world, damaged.targetEntityID, target) || !Resolve(world, damaged.attackerEntityID, attacker))
            continue;
        if (!UnitEntityExtensions::IsHumanCategory(target.entity) || !target.Model().HasBlood()) continue;
        // With a Rate of 2, a damage of 10 and a bloodRate of 0.5 the amount is 10. The bloodRate
        // comes from the unit's own parameters, not from its model row.
        const BigDouble amount = Currency().Rate() * Big(damaged.damage) * Big(attacker.unit->parameters.bloodRate);
        // Unlike the brains events, this one sets neither position nor showEffect, so both keep
        // their defaults.
        setup_.currencyAddEvent->NextFrame({.currencyKey = Currency().Key(),
                                            .amount = amount,
                                            .sourceType = CurrencyAddEvent::SourceType::Default,
                                            .fromNormalGameplay = true});
    }
}

AddBrainsOnHumanKillSystem::AddBrainsOnHumanKillSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("AddBrainsOnHumanKillSystem", setup, CurrencyKind::Brains) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.currencyAddEvent, "currencyAddEvent");
    Require(setup_.globalBrains, "globalBrains");
}

// The base goes first: if the currency lookup throws, globalBrains keeps its value. The other
// brains system resets its globalBrains too, so when both are given the same variable, both must
// awake before anything is added to it.
void AddBrainsOnHumanKillSystem::OnAwake() {
    EconomyReactionSystem::OnAwake();
    setup_.globalBrains->SetValue(BigDouble::Zero);
}

void AddBrainsOnHumanKillSystem::OnUpdate(float) {
    if (!currency_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        ResolvedUnit killed;
        if (!Resolve(world, kill.targetEntityID, killed) || !UnitEntityExtensions::IsHumanCategory(killed.entity))
            continue;
        const BigDouble& brains = killed.Model().Brains();
        // Zero and negative values publish nothing. With a Rate of 3, a unit of 5 brains pays 15.
        if (brains <= BigDouble::Zero) continue;
        // The position goes into the event now, because the corpse need not exist any more when
        // the event is read.
        setup_.currencyAddEvent->NextFrame({.currencyKey = Currency().Key(),
                                            .amount = Currency().Rate() * brains,
                                            .position = killed.transform->position,
                                            .showEffect = true,
                                            .fromNormalGameplay = true});
    }
}

ChanceAddBrainsOnZombieKillSystem::ChanceAddBrainsOnZombieKillSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("ChanceAddBrainsOnZombieKillSystem", setup, CurrencyKind::Brains) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.currencyAddEvent, "currencyAddEvent");
    Require(setup_.globalBrains, "globalBrains");
    Require(setup_.chances, "chances");
}

// Both lookups come before the reset, so a missing currency or chance row leaves globalBrains
// untouched.
void ChanceAddBrainsOnZombieKillSystem::OnAwake() {
    EconomyReactionSystem::OnAwake();
    brainsRecover_ = &setup_.chances->Get(CoreConstants::Chances::BRAINS_RECOVER);
    setup_.globalBrains->SetValue(BigDouble::Zero);
}

void ChanceAddBrainsOnZombieKillSystem::OnUpdate(float) {
    // The two pointers are tested separately because the currency is found first: a missing chance
    // row leaves currency_ set and brainsRecover_ null.
    if (!currency_ || !brainsRecover_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        ResolvedUnit killed;
        if (!Resolve(world, kill.targetEntityID, killed) || !UnitEntityExtensions::IsZombieCategory(killed.entity))
            continue;
        // Each killed zombie gets its own roll, and a miss publishes nothing.
        if (!PercentUtils::Roll(brainsRecover_->ChanceValue())) continue;
        setup_.currencyAddEvent->NextFrame({.currencyKey = Currency().Key(),
                                            .amount = Currency().Rate() * killed.Model().Brains(),
                                            .position = killed.transform->position,
                                            .showEffect = true,
                                            .fromNormalGameplay = true});
    }
}

SpawnBoneOnUnitDestroySystem::SpawnBoneOnUnitDestroySystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("SpawnBoneOnUnitDestroySystem", setup, CurrencyKind::Bones) {
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
    Require(setup_.boneSpawnRequestedEvent, "boneSpawnRequestedEvent");
}

// Reacts to the destroy request and not to the kill, so the bone appears where the corpse is at
// its end, after any longer stay.
void SpawnBoneOnUnitDestroySystem::OnUpdate(float) {
    if (!currency_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    for (const Events::UnitDestroyRequestedEvent::Args& request : setup_.unitDestroyRequestedEvent->BatchedChanges()) {
        ResolvedUnit unit;
        if (!Resolve(world, request.entityID, unit)) continue;
        // There is no category test here: humans and zombies alike leave a bone if their Bones is
        // above zero.
        const BigDouble& bones = unit.Model().Bones();
        if (bones <= BigDouble::Zero) continue;
        // One request carries the whole amount: a Rate of 2 and 4 bones give a single bone worth
        // 8.
        setup_.boneSpawnRequestedEvent->NextFrame(
            {.spawnPoint = unit.transform->position, .amount = Currency().Rate() * bones});
    }
}

// ---- Resurrections ----

ChanceNecromancerRebornOnDeathSystem::ChanceNecromancerRebornOnDeathSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("ChanceNecromancerRebornOnDeathSystem", setup, CurrencyKind::None) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
}

// Kills go first, so that an entity with a kill and a destroy request in the same update is marked
// before the destroy step looks for the marker.
void ChanceNecromancerRebornOnDeathSystem::OnUpdate(float) {
    ProcessKillEvent();
    ProcessDestroyEvent();
}

void ChanceNecromancerRebornOnDeathSystem::ProcessKillEvent() {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        ResolvedUnit killed, killer;
        // The killer must still resolve, because its model supplies both the probability and the
        // key of the unit to raise.
        if (!Resolve(world, kill.targetEntityID, killed) || !Resolve(world, kill.attackerEntityID, killer)) continue;
        if (!killer.Model().Necromancer() || !killed.Model().CanSpawnZombieOnDead()) continue;
        if (!PercentUtils::Roll(killer.Model().NecromancerProbability())) continue;
        // The marker holds the killer's key, so the corpse rises as the killer's type and not as
        // its own. The string is copied, and the spawn later works even if the killer is gone by
        // then.
        killed.entity.Set(NecromancerRebornChanceActiveComponent{killer.Model().Key()});
        // Added, not assigned, because the other resurrection systems may extend the same corpse.
        // If this chance and the zombie chance below both hit, it stays 2 + 2 = 4 seconds longer,
        // and each marker leads to its own spawn.
        killed.unit->deathAdditionalLifetime += kExtraLifetime;
    }
}

void ChanceNecromancerRebornOnDeathSystem::ProcessDestroyEvent() {
    hm::ecs::World& world = World();
    for (const Events::UnitDestroyRequestedEvent::Args& request : setup_.unitDestroyRequestedEvent->BatchedChanges()) {
        ResolvedUnit unit;
        if (!Resolve(world, request.entityID, unit)) continue;
        // The marker is the only sign that the roll succeeded. It is not removed here, so every
        // destroy request for a marked entity asks for a spawn.
        const auto* reborn = unit.entity.TryGet<NecromancerRebornChanceActiveComponent>();
        if (!reborn) continue;
        setup_.unitSpawnRequestedEvent->NextFrame({.unitType = reborn->rebornUnitKey,
                                                   .spawnPoint = unit.transform->position,
                                                   .rotation = unit.transform->rotation,
                                                   .spawnType = SpawnType::Resurrect});
    }
}

ChanceSpawnZombieOnHumanKillSystem::ChanceSpawnZombieOnHumanKillSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("ChanceSpawnZombieOnHumanKillSystem", setup, CurrencyKind::None) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
    Require(setup_.chances, "chances");
}

// Skips the base awake, which would return at once for kind None.
void ChanceSpawnZombieOnHumanKillSystem::OnAwake() {
    zombieBecome_ = &setup_.chances->Get(CoreConstants::Chances::ZOMBIE_BECOME);
}

void ChanceSpawnZombieOnHumanKillSystem::OnUpdate(float) {
    ProcessKillEvent();
    ProcessDestroyEvent();
}

void ChanceSpawnZombieOnHumanKillSystem::ProcessKillEvent() {
    // The guard sits in this step alone: without the chance row no corpse gets marked, and the
    // destroy step then finds nothing to do.
    if (!zombieBecome_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        ResolvedUnit killed;
        if (!Resolve(world, kill.targetEntityID, killed)) continue;
        // Only humans qualify here, whereas the necromancer's step above accepts any category
        // whose model allows the spawn.
        if (!UnitEntityExtensions::IsHumanCategory(killed.entity) || !killed.Model().CanSpawnZombieOnDead()) continue;
        if (!PercentUtils::Roll(zombieBecome_->ChanceValue())) continue;
        killed.entity.Set(SpawnZombieOnKillChanceActiveComponent{});
        killed.unit->deathAdditionalLifetime += kExtraLifetime;
    }
}

void ChanceSpawnZombieOnHumanKillSystem::ProcessDestroyEvent() {
    hm::ecs::World& world = World();
    for (const Events::UnitDestroyRequestedEvent::Args& request : setup_.unitDestroyRequestedEvent->BatchedChanges()) {
        ResolvedUnit unit;
        if (!Resolve(world, request.entityID, unit) || !unit.entity.Has<SpawnZombieOnKillChanceActiveComponent>())
            continue;
        // The unit type is fixed, whichever human died; the corpse only gives the place and the
        // facing.
        setup_.unitSpawnRequestedEvent->NextFrame({.unitType = kZombieUnitKey,
                                                   .spawnPoint = unit.transform->position,
                                                   .rotation = unit.transform->rotation,
                                                   .spawnType = SpawnType::DeadCivilian});
    }
}

SpawnOnDeadUnitSystem::SpawnOnDeadUnitSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("SpawnOnDeadUnitSystem", setup, CurrencyKind::None) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
}

void SpawnOnDeadUnitSystem::OnUpdate(float) {
    ProcessKillEvent();
    ProcessDestroyEvent();
}

void SpawnOnDeadUnitSystem::ProcessKillEvent() {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        ResolvedUnit killed;
        if (!Resolve(world, kill.targetEntityID, killed) || killed.Model().SpawnUnitOnDead().empty()) continue;
        // The probability is in percent and the comparison is strict: with 25, a random value of
        // 0.2 gives 20 and passes, while 0.25 gives 25 and fails. The negated form also rejects a
        // NaN probability.
        if (!(killed.Model().SpawnOnDeadProbability() > hm::core::Rng().Value() * 100.0f)) continue;
        killed.entity.Set(SpawnUnitOnDeadActiveComponent{});
        // The extra stay comes from the dying unit's model, where the two systems above use a
        // constant.
        killed.unit->deathAdditionalLifetime += killed.Model().DeathAdditionalLifetime();
    }
}

void SpawnOnDeadUnitSystem::ProcessDestroyEvent() {
    constexpr float pi = 3.14159265f;
    hm::ecs::World& world = World();
    for (const Events::UnitDestroyRequestedEvent::Args& request : setup_.unitDestroyRequestedEvent->BatchedChanges()) {
        ResolvedUnit unit;
        if (!Resolve(world, request.entityID, unit) || !unit.entity.Has<SpawnUnitOnDeadActiveComponent>()) continue;
        const glm::vec3 center = unit.transform->position;
        // A count of zero or less spawns nothing.
        for (std::int32_t i = 0; i < unit.Model().SpawnUnitOnDeadCount(); ++i) {
            // Each unit draws its own angle and lands on the circle, not inside it. A random value
            // of 0.25 gives pi / 2, which puts the unit 1.5 along z from the corpse at nearly the
            // same x; the height stays that of the corpse.
            const float angle = (hm::core::Rng().Value() * pi) * 2.0f;
            setup_.unitSpawnRequestedEvent->NextFrame(
                {.unitType = unit.Model().SpawnUnitOnDead(),
                 .spawnPoint = {center.x + std::cos(angle) * RADIUS, center.y, center.z + std::sin(angle) * RADIUS},
                 .rotation = unit.transform->rotation,
                 .spawnType = SpawnType::DeadCivilian});
        }
    }
}

// ---- Champion points ----

AddMegaKnightPointsOnAttackSystem::AddMegaKnightPointsOnAttackSystem(EconomyReactionSetup setup)
    : EconomyReactionSystem("AddMegaKnightPointsOnAttackSystem", setup, CurrencyKind::None) {
    Require(setup_.unitDamagedEvent, "unitDamagedEvent");
    Require(setup_.addMegaKnightPointsEvent, "addMegaKnightPointsEvent");
}

void AddMegaKnightPointsOnAttackSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitDamagedEvent::Args& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        hm::ecs::Entity attacker;
        // Only the attacker is looked up, so a hit counts even if its target is already gone. The
        // marker is enough, and neither model nor transform is needed.
        if (!world.TryGetEntity(damaged.attackerEntityID, attacker) ||
            !attacker.Has<Markers::MegaKnightBehaviourMarker>())
            continue;
        // Each hit sends its own event: two hits of 12.5 give two events of 12.5 points, not one
        // of 25.
        setup_.addMegaKnightPointsEvent->NextFrame({.pointToAdd = Big(damaged.damage)});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

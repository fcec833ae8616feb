// The combat systems of the bench, in the battle scene's order: the attack rules and their
// reactions, bullets, damage, healing and regeneration, the economy reactions (those that read
// destroy requests before the destruction), the destruction; then the logic scene's currency
// system.
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/rules/AttackDamageSystems.h"
#include "battle/units/rules/BulletSystems.h"
#include "battle/units/rules/EconomyReactionSystems.h"
#include "battle/units/rules/UnitHealthSystems.h"
#include "meta/economy/CurrencySystems.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Units;
using Systems::QuadrantSystem;

EconomyReactionSetup BattleBench::Reactions(BattleBench& bench) {
    UnitEventSet& events = bench.EventSet();
    EconomyKit& economy = bench.Economy();
    return {.currencies = economy.currencies,
            .chances = economy.chances,
            .locationKey = &economy.locationKey,
            .globalBrains = &economy.globalBrains,
            .currencyAddEvent = &economy.currencyAdd,
            .boneSpawnRequestedEvent = &economy.boneSpawnRequested,
            .addMegaKnightPointsEvent = &economy.addMegaKnightPoints,
            .unitSpawnRequestedEvent = &events.spawnRequested,
            .unitDamagedEvent = &events.damaged,
            .unitKilledEvent = &events.killed,
            .unitDestroyRequestedEvent = &events.destroyRequested};
}

namespace {

template <class TSystem>
BattleBench::SystemFactory Reaction() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(BattleBench::Reactions(bench)); };
}

}  // namespace

std::vector<BattleBench::SystemFactory> BattleBench::CombatSystems() {
    return {
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<ApplyDamageOnAttackSystem>(
                ApplyDamageOnAttackSystem::Setup{.quadrantSystem = &bench.System<QuadrantSystem>(),
                                                 .unitAttackedEvent = &e.attacked,
                                                 .unitDodgedEvent = &e.dodged,
                                                 .unitDamageResistedEvent = &e.damageResisted,
                                                 .unitDamageRequestedEvent = &e.damageRequested});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<ApplyDamageBackOnDamageSystem>(ApplyDamageBackOnDamageSystem::Setup{
                .unitDamagedEvent = &e.damaged, .unitDamageRequestedEvent = &e.damageRequested});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<ReturnDamageOnDamagedSystem>(ReturnDamageOnDamagedSystem::Setup{
                .unitDamagedEvent = &e.damaged, .unitDamageRequestedEvent = &e.damageRequested});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<ApplyDeathDamageOnKillSystem>(
                ApplyDeathDamageOnKillSystem::Setup{.quadrantSystem = &bench.System<QuadrantSystem>(),
                                                    .unitDodgedEvent = &e.dodged,
                                                    .unitDamageResistedEvent = &e.damageResisted,
                                                    .unitDamageRequestedEvent = &e.damageRequested,
                                                    .unitKilledEvent = &e.killed});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<DestroyUnitOnKillSystem>(
                DestroyUnitOnKillSystem::Setup{.unitKilledEvent = &e.killed, .unitDestroyRequestedEvent = &e.destroyRequested});
        },
        [](BattleBench& bench) {
            return std::make_shared<SpawnBulletAttackOnBulletAttackSystem>(
                SpawnBulletAttackOnBulletAttackSystem::Setup{&bench.EventSet().bulletAttackRequested});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<BulletAttackSystem>(BulletAttackSystem::Setup{.unitAttackedEvent = &e.attacked,
                                                                                  .bulletAttackedEvent = &e.bulletAttacked,
                                                                                  .quadrantSystem = &bench.System<QuadrantSystem>()});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitDamageSystem>(UnitDamageSystem::Setup{.damageRequestedEvent = &e.damageRequested,
                                                                              .unitDamagedEvent = &e.damaged,
                                                                              .unitKilledEvent = &e.killed,
                                                                              .unitShieldRemovedEvent = &e.shieldRemoved});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitHealSystem>(
                UnitHealSystem::Setup{.unitHealRequestedEvent = &e.healRequested, .unitHealedEvent = &e.healed});
        },
        [](BattleBench& bench) {
            return std::make_shared<UnitRegenSystem>(UnitRegenSystem::Setup{&bench.EventSet().healRequested});
        },
        Reaction<AddBloodOnHumanDamagedSystem>(),
        Reaction<AddBrainsOnHumanKillSystem>(),
        Reaction<ChanceAddBrainsOnZombieKillSystem>(),
        Reaction<AddMegaKnightPointsOnAttackSystem>(),
        Reaction<ChanceNecromancerRebornOnDeathSystem>(),
        Reaction<ChanceSpawnZombieOnHumanKillSystem>(),
        Reaction<SpawnOnDeadUnitSystem>(),
        Reaction<SpawnBoneOnUnitDestroySystem>(),
        [](BattleBench& bench) {
            return std::make_shared<UnitDestroySystem>(UnitDestroySystem::Setup{&bench.EventSet().destroyRequested});
        },
        [](BattleBench& bench) {
            return std::make_shared<Currencies::CurrencyAddSystem>(bench.Economy().currencies, &bench.Economy().currencyAdd);
        },
    };
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

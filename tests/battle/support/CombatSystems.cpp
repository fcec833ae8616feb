/*
 * Supplies the bench with the setup for the economy reactions and with the list of combat systems.
 * Reactions gathers addresses from the bench's event set and its economy kit, and CombatSystems
 * wraps the shared combat list and ends it with the consumer of the same currency-add event that
 * Reactions hands out.
 */
#include "battle/units/rules/EconomyReactionSystems.h"
#include "meta/economy/CurrencySystems.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Units;

// The setup points into the bench, so a system built from it must not outlive that bench.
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

// The battle's combat block, then the logic scene's currency system, which applies the
// reactions' currency adds.
std::vector<BattleBench::SystemFactory> BattleBench::CombatSystems() {
    std::vector<SystemFactory> combat = Wrap(UnitSystemList::Combat());
    // Appended last, so it runs behind the whole wrapped list.
    combat.push_back([](BattleBench& bench) {
        return std::make_shared<Currencies::CurrencyAddSystem>(bench.Economy().currencies, &bench.Economy().currencyAdd);
    });
    return combat;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

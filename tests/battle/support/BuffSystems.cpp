// The buff systems of the bench, in the battle scene's order: the buff bookkeeping, the six
// special buffs, the shield rule, then the eight buff reactions.
#include "battle/units/buffs/BuffReactionSystems.h"
#include "battle/units/buffs/FeatureBuffSystems.h"
#include "battle/units/buffs/UnitBuffSystem.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Units;
using Systems::QuadrantSystem;

namespace {

// One setup serves all six special buffs. It holds pointers into the bench's event set, so the
// systems work on the same events as the bookkeeping system and must not outlive the bench.
SpecialBuffSetup Special(BattleBench& bench) {
    UnitEventSet& e = bench.EventSet();
    return {.unitBuffsModel = &bench.BuffTypes(),
            .unitBuffAddedEvent = &e.buffAdded,
            .unitBuffRemovedEvent = &e.buffRemoved,
            .unitSpawnRequestedEvent = &e.spawnRequested,
            .unitAttackedEvent = &e.attacked,
            .unitHealRequestedEvent = &e.healRequested};
}

// One setup serves all eight reactions. The quadrant system is looked up here, at the moment a
// factory runs, so the bench must be able to supply it by then; the grid therefore comes before
// the buff systems in a list that uses these.
BuffReactionSetup Reaction(BattleBench& bench) {
    UnitEventSet& e = bench.EventSet();
    return {.addBuffRequestedEvent = &e.addBuffRequested,
            .quadrantSystem = &bench.System<QuadrantSystem>(),
            .unitSpawnedEvent = &e.spawned,
            .unitAttackedEvent = &e.attacked,
            .unitKilledEvent = &e.killed,
            .unitDamagedEvent = &e.damaged,
            .unitDamageRequestedEvent = &e.damageRequested};
}

// Calling this creates no system. It returns a factory, and the setup is built only when that
// factory is called with a bench, which lets one list serve several benches.
template <class TSystem>
BattleBench::SystemFactory SpecialBuff() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(Special(bench)); };
}

template <class TSystem>
BattleBench::SystemFactory BuffReaction() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(Reaction(bench)); };
}

}  // namespace

// Other code relies on the shape of this list. BuffFrame takes the front entry as the bookkeeping
// system it measures, and CombatFrame adds the list's size to kAfterGrid to find where combat
// begins. Appending an entry here keeps both working as long as UnitSystems() includes it too, but
// putting one in front changes what BuffFrame times.
std::vector<BattleBench::SystemFactory> BattleBench::BuffSystems() {
    return {
        [](BattleBench& bench) {
            // The add request event is the one the reactions are given, and the damage and heal
            // request events are the ones BuffFrame counts as ticks.
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitBuffSystem>(
                UnitBuffSystem::Setup{.unitBuffsModel = &bench.BuffTypes(),
                                      .unitAddBuffRequestedEvent = &e.addBuffRequested,
                                      .unitBuffAddedEvent = &e.buffAdded,
                                      .unitBuffRemovedEvent = &e.buffRemoved,
                                      .unitRemoveBuffRequestedEvent = &e.removeBuffRequested,
                                      .unitDamageRequestedEvent = &e.damageRequested,
                                      .unitHealRequestedEvent = &e.healRequested});
        },
        SpecialBuff<BuffStunSystem>(),
        SpecialBuff<BuffMassInfectionSystem>(),
        SpecialBuff<BuffInvulnerabilitySystem>(),
        SpecialBuff<BuffVampireSystem>(),
        SpecialBuff<BuffBloodyMarkSystem>(),
        SpecialBuff<BuffBonesForDeathSystem>(),
        [](BattleBench& bench) {
            // The shield rule has its own setup type with just two events, so it is wired by hand
            // instead of through the templates.
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<AddShieldOnShieldRequestSystem>(AddShieldOnShieldRequestSystem::Setup{
                .unitAddShieldRequestedEvent = &e.addShieldRequested, .unitShieldAddedEvent = &e.shieldAdded});
        },
        BuffReaction<AddInitialBuffSystem>(),
        BuffReaction<AddBuffSelfOnAttackSystem>(),
        BuffReaction<AddBuffSelfOnKillSystem>(),
        BuffReaction<AddBuffOnDamageSystem>(),
        BuffReaction<AddBuffOnSplashDamageSystem>(),
        BuffReaction<AddBuffOnDeathDamageSystem>(),
        BuffReaction<AddBuffAssociateOnAttackSystem>(),
        BuffReaction<AddBuffAssociateSystem>(),
    };
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

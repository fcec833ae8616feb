/*
 * Builds the factories for the systems that show a unit's state: tint, scale, animation speed,
 * status bars, drops and names. Each factory runs against a bench and passes on addresses of its
 * events, buff types and presentation kit, so the bench must outlive the systems. The buff
 * settings come from the caller and are shared by the factories that need them. Names have a
 * factory of their own, so a list can place that system separately.
 */
#include <memory>
#include <utility>

#include "battle/units/presentation/UnitPresentationSystems.h"
#include "battle/units/presentation/UnitStatusSystems.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Units;

// Colour, scale, animation speed, the status bars (the stacking bar calls the status system),
// then the drops: the order the battle scene's installer gives them.
std::vector<BattleBench::SystemFactory> BattleBench::PresentationSystems(PresentationSettings settings) {
    // The settings move into one constant object that three factories co-own. It stays alive as
    // long as any of those factories does, even after this call has returned, and no factory can
    // change what another one reads.
    auto shared = std::make_shared<const PresentationSettings>(std::move(settings));
    return {
        [shared](BattleBench& bench) {
            // The reference is local to the factory, but the addresses taken through it belong to
            // the bench's event set and stay valid after the factory returns.
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitColorSystem>(UnitColorSystem::Setup{.unitBuffAddedEvent = &e.buffAdded,
                                                                            .unitBuffRemovedEvent = &e.buffRemoved,
                                                                            .unitDamagedEvent = &e.damaged,
                                                                            .buffs = shared->colorBuffs});
        },
        [shared](BattleBench& bench) {
            // Listens to the same two buff events as the colour system but gets its own buff
            // settings, so a buff may change scale, colour or both.
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitScaleSystem>(UnitScaleSystem::Setup{
                .unitBuffAddedEvent = &e.buffAdded, .unitBuffRemovedEvent = &e.buffRemoved, .buffs = shared->scaleBuffs});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            return std::make_shared<UnitDynamicAnimationSystem>(
                UnitDynamicAnimationSystem::Setup{.unitBuffAddedEvent = &e.buffAdded, .unitBuffRemovedEvent = &e.buffRemoved});
        },
        [](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            // Takes damageRequested, not the damaged event the colour system uses, together with
            // healed.
            return std::make_shared<UnitStatusSystem>(
                UnitStatusSystem::Setup{.damageRequestedEvent = &e.damageRequested, .healedEvent = &e.healed});
        },
        [shared](BattleBench& bench) {
            UnitEventSet& e = bench.EventSet();
            // Needs the address of the bench's UnitStatusSystem, so the status factory has to come
            // earlier in the list; moving this one ahead of it would ask for a system not yet
            // built. The killed event is passed besides the buff events.
            return std::make_shared<UnitStackingBuffStatusSystem>(
                UnitStackingBuffStatusSystem::Setup{.unitBuffAddedEvent = &e.buffAdded,
                                                    .unitBuffRemovedEvent = &e.buffRemoved,
                                                    .unitBuffsModel = &bench.BuffTypes(),
                                                    .unitStatusSystem = &bench.System<UnitStatusSystem>(),
                                                    .unitKilledEvent = &e.killed,
                                                    .buffs = shared->stackingBuffs});
        },
        [](BattleBench& bench) {
            PresentationKit& kit = bench.Presentation();
            // Both drop systems react to the same killed event and share one drop controller, but
            // draw from separate guid sets: this one from the units' drops, the next from the
            // location's. Only this one is given the engine's assets.
            return std::make_shared<UnitDropOnDeadSystem>(UnitDropOnDeadSystem::Setup{.unitKilledEvent = &bench.EventSet().killed,
                                                                                      .dropGuids = &kit.dropGuids,
                                                                                      .dropController = &kit.drops,
                                                                                      .assets = &bench.GetEngine().GetAssets()});
        },
        [](BattleBench& bench) {
            PresentationKit& kit = bench.Presentation();
            return std::make_shared<LocationDropOnUnitDeadSystem>(LocationDropOnUnitDeadSystem::Setup{
                .unitKilledEvent = &bench.EventSet().killed, .dropGuids = &kit.locationDropGuids, .dropController = &kit.drops});
        },
    };
}

// The factory captures nothing, so it can be used for any bench. Spawned and destroyRequested mark
// the two ends of a unit's life for the name system, and the unit keys come from the presentation
// kit.
BattleBench::SystemFactory BattleBench::NameSystem() {
    return [](BattleBench& bench) {
        return std::make_shared<UnitNameSystem>(UnitNameSystem::Setup{.unitSpawnedEvent = &bench.EventSet().spawned,
                                                                      .unitDestroyRequestedEvent = &bench.EventSet().destroyRequested,
                                                                      .unitKeys = &bench.Presentation().unitKeys});
    };
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

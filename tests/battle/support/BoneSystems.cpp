/*
 * Builds the list of factories that wires the bone systems to a bench. Each factory runs against
 * the bench it is handed and takes its pointers from that bench's economy, so the pile limit and
 * the spawn meet on one spawn request event, and the collectors' lifetime and collect systems on
 * one currency event. The position in the list is the order, so a new system has to go in at its
 * place in the field.
 */
#include "tests/battle/support/BoneSystems.h"

#include <memory>

#include "battle/field/bones/BoneCollectorSystems.h"
#include "battle/field/bones/BonePileSystems.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Bones;

// The two lambdas that need `g` copy its pointers, not the globals behind them. A field the test
// leaves out therefore reaches the setup as null.
std::vector<BattleBench::SystemFactory> BoneSystems(BoneGlobals g) {
    return {
        [](BattleBench& b) {
            return std::make_shared<BoneLimitDestroySystem>(
                BoneLimitDestroySystem::Setup{.boneSpawnRequestedEvent = &b.Economy().boneSpawnRequested});
        },
        [](BattleBench& b) {
            return std::make_shared<BoneSpawnSystem>(BoneSpawnSystem::Setup{
                .currencies = b.Economy().currencies,
                .locationKey = &b.Economy().locationKey,
                .boneSpawnRequestedEvent = &b.Economy().boneSpawnRequested,
                .bonePrefab = b.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("bones/BonePile")});
        },
        [](BattleBench&) { return std::make_shared<BoneDestroySystem>(); },
        [g](BattleBench& b) {
            return std::make_shared<BoneCollectorLifetimeSystem>(BoneCollectorLifetimeSystem::Setup{
                .locationKey = &b.Economy().locationKey,
                .boneCollectorCount = g.count,
                .extraBoneProbability = g.probability,
                .currencyAddEvent = &b.Economy().currencyAdd,
                .boneCollectorPrefab = b.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("bones/BoneCollector")});
        },
        [g](BattleBench& b) {
            // Shares the location key and the currency event with the lifetime system above.
            return std::make_shared<BoneCollectorCollectSystem>(
                BoneCollectorCollectSystem::Setup{.locationKey = &b.Economy().locationKey,
                                                  .boneCollectorCapacity = g.capacity,
                                                  .levelCompleted = g.levelCompleted,
                                                  .currencyAddEvent = &b.Economy().currencyAdd});
        },
        [](BattleBench&) { return std::make_shared<BoneCollectorRenderSystem>(); },
    };
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

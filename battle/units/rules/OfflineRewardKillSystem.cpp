/*
 * Passes the model key of each killed unit that still has its record to the offline banks, one
 * call per kill entry, so two kills of one type in a batch make two calls.
 */
#include "battle/units/rules/OfflineRewardKillSystem.h"

#include "battle/units/components/UnitComponent.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

OfflineRewardKillSystem::OfflineRewardKillSystem(Setup setup) : setup_(setup) {
    if (setup_.unitKilledEvent == nullptr) throw hm::core::ArgumentNullException("unitKilledEvent");
    if (setup_.offlineBank == nullptr) throw hm::core::ArgumentNullException("offlineBank");
}

void OfflineRewardKillSystem::OnUpdate(float) {
    if (!setup_.unitKilledEvent->IsPublished()) return;
    for (const Events::UnitKilledEvent::Args& args : setup_.unitKilledEvent->BatchedChanges()) {
        // The event carries only an id, so the type must be read from the unit's record before
        // that is removed.
        const auto* unit = World().TryGet<Components::UnitComponent>(args.targetEntityID);
        if (unit == nullptr || unit->model == nullptr) continue;
        setup_.offlineBank->OpenBanksForKilledUnit(unit->model->Key());
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

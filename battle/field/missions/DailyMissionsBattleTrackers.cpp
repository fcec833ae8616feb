/*
 * Turns battle events into daily-mission progress, where Amount returns how much one event adds.
 * The kill trackers share one Amount, which finds the killed entity in the world and leaves the
 * choice to UnitMatches. The champion tracker ignores the event's contents and looks at the field
 * through a filter prepared in OnAwake.
 */
#include "battle/field/missions/DailyMissionsBattleTrackers.h"

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/models/units/UnitModel.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

using Simulation::UnitEntityExtensions;

// False as well when the entity has no unit component or no model, which matters to callers that
// negate the result.
bool IsModel(const hm::ecs::Entity& entity, const char* key) {
    const auto* unit = entity.TryGet<Simulation::Components::UnitComponent>();
    return unit != nullptr && unit->model != nullptr && unit->model->Key() == key;
}

}  // namespace

std::int32_t DailyMissionsKillUnitSystem::Amount(const Args& args) {
    hm::ecs::Entity entity;
    // The event carries just an id, and without a live entity there is no category or model to
    // test.
    if (!World().TryGetEntity(args.targetEntityID, entity)) return 0;
    return UnitMatches(entity) ? 1 : 0;
}

bool DailyMissionsKillCiviliansSystem::UnitMatches(const hm::ecs::Entity& entity) const {
    return UnitEntityExtensions::IsHumanCategory(entity) && IsModel(entity, kCivilianModelKey);
}

bool DailyMissionsKillElitesSystem::UnitMatches(const hm::ecs::Entity& entity) const {
    // The exact complement of the civilian test within the human category, so each killed human
    // counts for one of the two trackers. A human without a model counts here.
    return UnitEntityExtensions::IsHumanCategory(entity) && !IsModel(entity, DailyMissionsKillCiviliansSystem::kCivilianModelKey);
}

bool DailyMissionsDeadZombiesSystem::UnitMatches(const hm::ecs::Entity& entity) const {
    return UnitEntityExtensions::IsZombieCategory(entity);
}

void DailyMissionsKnightAliveSystem::OnAwake() {
    champion_ = &World().With<Simulation::Markers::MegaKnightBehaviourMarker, Simulation::Components::TransformComponent>().Build();
}

std::int32_t DailyMissionsKnightAliveSystem::Amount(const Args&) {
    // Without OnAwake there is no filter, and the event adds nothing.
    if (champion_ == nullptr) return 0;
    const hm::ecs::Entity champion = champion_->First();
    // A champion can still exist as an entity while carrying the dead marker, so both checks are
    // needed. The marker is looked up only on a live entity.
    return champion.IsAlive() && !champion.Has<Simulation::Markers::UnitDeadMarker>() ? 1 : 0;
}

// The strings must equal the "type" values in the mission data. DailyMissionsKillUnitSystem is
// left out because it is abstract.
void RegisterDailyMissionsBattleTrackers() {
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<DailyMissionsSummonZombiesSystem>("DailyMissionsSummonZombiesSystem");
    ModuleRegistry::Register<DailyMissionsKillCiviliansSystem>("DailyMissionsKillCiviliansSystem");
    ModuleRegistry::Register<DailyMissionsKillElitesSystem>("DailyMissionsKillElitesSystem");
    ModuleRegistry::Register<DailyMissionsDeadZombiesSystem>("DailyMissionsDeadZombiesSystem");
    ModuleRegistry::Register<DailyMissionsKnightAliveSystem>("DailyMissionsKnightAliveSystem");
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

/*
 * Scores a kill as 1 when the victim is a human unit and 0 otherwise, and registers the tracker
 * under its name.
 */
#include "battle/field/leaderboard/KillTargetsChallengeSystem.h"

#include "battle/units/components/UnitEntityExtensions.h"
#include "foundation/install/ModuleRegistry.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

std::int32_t KillTargetsChallengeSystem::Amount(const Args& args) {
    hm::ecs::Entity entity;
    // The category check below may use entity only after this lookup has filled it.
    if (!World().TryGetEntity(args.targetEntityID, entity)) return 0;
    return Simulation::UnitEntityExtensions::IsHumanCategory(entity) ? 1 : 0;
}

void RegisterLeaderboardBattleTrackers() {
    Velloran::Install::ModuleRegistry::Register<KillTargetsChallengeSystem>("KillTargetsChallengeSystem");
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

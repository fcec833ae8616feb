/*
 * Binds type-name strings to the leaderboard's C++ classes, so it has to run before an asset
 * naming one of them is loaded.
 */
#include "meta/leaderboard/LeaderboardRegistration.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/leaderboard/LeaderboardInitializer.h"
#include "meta/leaderboard/LeaderboardRewardsDefInitializer.h"
#include "meta/leaderboard/LeaderboardTrackers.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

void RegisterLeaderboardTypes() {
    using Velloran::Install::ModuleRegistry;
    // The string has to equal the "type" value in the JSON asset; the class name itself plays no
    // part.
    ModuleRegistry::Register<LeaderboardInitializer>("LeaderboardInitializer");
    ModuleRegistry::Register<LeaderboardRewardsDefInitializer>("LeaderboardRewardsDefInitializer");
    ModuleRegistry::Register<CompleteLevelsChallengeSystem>("CompleteLevelsChallengeSystem");
    // One type serves different currencies: the asset's "currency" key picks which one is counted.
    ModuleRegistry::Register<CollectCurrencyChallengeSystem>("CollectCurrencyChallengeSystem");
    ModuleRegistry::Register<OpenChestsChallengeSystem>("OpenChestsChallengeSystem");
    ModuleRegistry::Register<PurchaseUpgradesChallengeSystem>("PurchaseUpgradesChallengeSystem");
    Skerrow::Globals::RegisterScriptableGlobalEvent<LeaderboardScoreUpdatedEvent>("LeaderboardScoreUpdatedEvent");
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

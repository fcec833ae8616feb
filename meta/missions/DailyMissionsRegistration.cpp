/*
 * Ties the type names used in asset JSON to their C++ classes, and has to run before such assets
 * are loaded by name.
 */
#include "meta/missions/DailyMissionsRegistration.h"

#include "foundation/install/ModuleRegistry.h"
#include "meta/missions/DailyMissionsInitializer.h"
#include "meta/missions/DailyMissionsTrackers.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

void RegisterDailyMissionsTypes() {
    using Velloran::Install::ModuleRegistry;
    // The string is what an asset carries as its "type", so it must keep matching the JSON even if
    // the class is renamed; the compiler does not check that the two agree.
    ModuleRegistry::Register<DailyMissionsInitializer>("DailyMissionsInitializer");
    ModuleRegistry::Register<DailyMissionStatus>("DailyMissionStatus");
    ModuleRegistry::Register<DailyMissionsCollectCurrencySystem>("DailyMissionsCollectCurrencySystem");
    ModuleRegistry::Register<DailyMissionsCompleteLevelSystem>("DailyMissionsCompleteLevelSystem");
    ModuleRegistry::Register<DailyMissionsPurchaseUpgradeSystem>("DailyMissionsPurchaseUpgradeSystem");
    ModuleRegistry::Register<DailyMissionsGrabFreeItemsSystem>("DailyMissionsGrabFreeItemsSystem");
    ModuleRegistry::Register<DailyMissionsOpenChestSystem>("DailyMissionsOpenChestSystem");
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

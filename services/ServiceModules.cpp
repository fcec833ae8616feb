/*
 * Ties type names, as strings, to the C++ types of the service layer, so that modules and scene
 * components can be created from names found in data.
 */
#include "services/ServiceModules.h"

#include "data/DataTableTypes.h"
#include "foundation/install/ModuleRegistry.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "services/abtesting/AbTestingModule.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/record/AnalyticsRecordModule.h"
#include "services/brackwell/BrackwellModule.h"
#include "services/brackwellanalytics/BrackwellAnalyticsModule.h"
#include "services/corvell/CorvellModule.h"
#include "services/kestavo/KestavoModule.h"
#include "services/notifications/GameNotificationsLocalizationProviderImpl.h"
#include "services/notifications/GameNotificationsManager.h"
#include "services/notifications/GameNotificationsModule.h"
#include "services/pennigan/PenniganModule.h"
#include "services/tallowby/TallowbyModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"

namespace Brindlewick::Modules {

// The strings are lookup keys, separate from the C++ names: renaming a class leaves its key as it
// was, while changing a key breaks whatever still lists the old one. A new service module needs a
// line here before it can be listed by name.
void RegisterServiceModules() {
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<Analytics::AnalyticsModule>("AnalyticsModule");
    ModuleRegistry::Register<Analytics::Record::AnalyticsRecordModule>("AnalyticsRecordModule");
    ModuleRegistry::Register<Tallowby::TallowbyModule>("TallowbyModule");
    ModuleRegistry::Register<Corvell::CorvellModule>("CorvellModule");
    ModuleRegistry::Register<Pennigan::PenniganModule>("PenniganModule");
    ModuleRegistry::Register<Brackwell::BrackwellModule>("BrackwellModule");
    ModuleRegistry::Register<BrackwellAnalytics::BrackwellAnalyticsModule>("BrackwellAnalyticsModule");
    ModuleRegistry::Register<AbTesting::AbTestingModule>("AbTestingModule");
    // Namespace and class share one name here, hence the doubled qualifier.
    ModuleRegistry::Register<TrackingControlModule::TrackingControlModule>("TrackingControlModule");
    ModuleRegistry::Register<Kestavo::KestavoModule>("KestavoModule");
    ModuleRegistry::Register<Notifications::GameNotificationsModule>("GameNotificationsModule");
    ModuleRegistry::Register<BWK::Foundation::Scripts::Styles::GameNotificationsLocalizationProviderImpl>(
        "GameNotificationsLocalizationProviderImpl");
    // The data layer registers its table types itself, so a new table is added there and not in
    // this list.
    BWK::Hollowmere::ECS::Code::Data::RegisterDataTableAssets();
}

// Components go into the registry the caller passes in, unlike the modules above, which use
// ModuleRegistry's static one.
void RegisterServiceComponents(hm::engine::ComponentRegistry& registry) {
    registry.Register<Notifications::GameNotificationsManager>("GameNotificationsManager");
}

}  // namespace Brindlewick::Modules

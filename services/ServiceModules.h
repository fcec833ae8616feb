#pragma once
// Registers the service layer's module types in the installer's registry, so the composition
// root can list them by type name, and its scene components. Call once at start-up, after the
// foundation's registrations and before the composition root or a scene is loaded.
//
//   "AnalyticsModule", "AnalyticsRecordModule", "TallowbyModule", "CorvellModule", "PenniganModule",
//   "BrackwellModule", "BrackwellAnalyticsModule", "AbTestingModule", "TrackingControlModule",
//   "KestavoModule", "GameNotificationsModule" and its "GameNotificationsLocalizationProviderImpl",
//   with the data layer's table assets the notifications module names

namespace hm::engine {
class ComponentRegistry;
}

namespace Brindlewick::Modules {

void RegisterServiceModules();
// "GameNotificationsManager".
void RegisterServiceComponents(hm::engine::ComponentRegistry& registry);

}  // namespace Brindlewick::Modules

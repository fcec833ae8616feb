#pragma once
// Registers the service layer's module types in the installer's registry, so the composition
// root can list them by type name. Call once at start-up, after the foundation's registrations
// and before the composition root is loaded.
//
//   "AnalyticsModule", "AnalyticsRecordModule", "TallowbyModule", "CorvellModule", "PenniganModule",
//   "BrackwellModule", "BrackwellAnalyticsModule", "AbTestingModule", "TrackingControlModule"

namespace Brindlewick::Modules {

void RegisterServiceModules();

}  // namespace Brindlewick::Modules

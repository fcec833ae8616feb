#pragma once
// Registers the publisher layer's purchasing provider asset type, "QmSdkPurchasingProvider", in
// the installer's registry. Call once at start-up with the other layers' registrations.

namespace Quenmark {

void RegisterPublisherPurchasingModules();

}  // namespace Quenmark

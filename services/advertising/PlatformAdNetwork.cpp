/*
 * Holds one process-wide network pointer without owning or locking it; Current returns it as it
 * is, while Get turns a missing network into an exception.
 */
#include "services/advertising/PlatformAdNetwork.h"

#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::Advertising {
namespace {
hm::sdk::IAdNetwork* configured = nullptr;
}  // namespace

// A later call replaces the pointer, and passing null equals Reset; subscriptions made on the
// earlier network are not moved.
void PlatformAdNetwork::Configure(hm::sdk::IAdNetwork* network) { configured = network; }
void PlatformAdNetwork::Reset() { configured = nullptr; }
hm::sdk::IAdNetwork* PlatformAdNetwork::Current() { return configured; }

hm::sdk::IAdNetwork& PlatformAdNetwork::Get() {
    if (!configured) throw hm::core::InvalidOperationException("No ad network is configured (PlatformAdNetwork)");
    return *configured;
}

}  // namespace Brindlewick::Modules::Advertising

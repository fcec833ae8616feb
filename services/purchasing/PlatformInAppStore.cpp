/*
 * Holds one process-wide store pointer that Configure sets, Reset clears and Get checks on each
 * call.
 */
#include "services/purchasing/PlatformInAppStore.h"

#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::Purchasing {
namespace {
// Null until Configure is called and again after Reset; Get throws in that state.
hm::sdk::IInAppStore* configured = nullptr;
}  // namespace

void PlatformInAppStore::Configure(hm::sdk::IInAppStore* store) { configured = store; }
void PlatformInAppStore::Reset() { configured = nullptr; }

hm::sdk::IInAppStore& PlatformInAppStore::Get() {
    if (!configured) throw hm::core::InvalidOperationException("No in-app store is configured (PlatformInAppStore)");
    return *configured;
}

}  // namespace Brindlewick::Modules::Purchasing

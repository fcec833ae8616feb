#pragma once
// The platform's in-app store that the store providers drive, where the original game reached
// the store through its static entry point. The game configures it once at start-up, before the
// installer runs: on the desktop and headless a `hm::sdk::LocalInAppStore` over
// <data directory>/store_purchases.json, whose confirmer is the desktop's confirm dialog or, headless, a
// script; its receipts name the store "GooglePlay", the store this build's products are listed
// in. Tests configure a fake and call `Reset`. Main thread only.

#include "platform/sdk/InAppStore.h"

namespace Brindlewick::Modules::Purchasing {

class PlatformInAppStore {
public:
    // Not owned; must outlive every use.
    static void Configure(hm::sdk::IInAppStore* store);
    static void Reset();
    // Throws InvalidOperationException when none is configured.
    static hm::sdk::IInAppStore& Get();
};

}  // namespace Brindlewick::Modules::Purchasing

#pragma once
// The ad-mediation network of this build, where the original game reached the network's SDK
// through its static agent: the publisher's ad mediator drives it and the impression
// achievements listen to its impression reports. The game configures it once at start-up,
// before the first frame: on the desktop and headless a `hm::sdk::LocalAdNetwork` that shows its
// adverts on the advert overlay. Tests configure a fake and call `Reset`. Main thread only.

#include "platform/sdk/AdNetwork.h"

namespace Brindlewick::Modules::Advertising {

class PlatformAdNetwork {
public:
    // Not owned; must outlive every use.
    static void Configure(hm::sdk::IAdNetwork* network);
    static void Reset();
    // Null when none is configured.
    static hm::sdk::IAdNetwork* Current();
    // Throws InvalidOperationException when none is configured.
    static hm::sdk::IAdNetwork& Get();
};

}  // namespace Brindlewick::Modules::Advertising

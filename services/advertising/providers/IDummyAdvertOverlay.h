#pragma once
// Where the dummy advert provider shows its pretend advert: the advert overlay that the local ad
// network shows its adverts on too (hm::sdk::IAdvertOverlay). The game's UI implements it as a
// full-screen overlay with a countdown (ui/app/DummyAdvertOverlay.h), headless too; without one
// the dummy only waits. `adType` is `AdType::REWARDED` or `AdType::INTERSTITIAL`.

#include "platform/sdk/AdNetwork.h"

namespace Brindlewick::Modules::Advertising::Providers {

using IDummyAdvertOverlay = hm::sdk::IAdvertOverlay;

}  // namespace Brindlewick::Modules::Advertising::Providers

#pragma once
// Where the dummy advert provider shows its pretend advert. The game's UI implements it as a
// full-screen overlay with a countdown (ui/app/DummyAdvertOverlay.h), headless too; without one
// the dummy only waits.

#include <string_view>

namespace Brindlewick::Modules::Advertising::Providers {

class IDummyAdvertOverlay {
public:
    virtual ~IDummyAdvertOverlay() = default;
    // A pretend advert of `adType` (`AdType::REWARDED` or `AdType::INTERSTITIAL`) starts and will
    // last `seconds` of real time. `showId` tells overlapping adverts apart.
    virtual void Open(int showId, std::string_view adType, double seconds) = 0;
    // The advert with `showId` has ended (also when its wait was cut short).
    virtual void Close(int showId) = 0;
};

}  // namespace Brindlewick::Modules::Advertising::Providers

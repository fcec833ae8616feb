#pragma once
// The names of the advert types, as providers and analytics pass them on.

namespace Brindlewick::Modules::Advertising {

struct AdType {
    static constexpr const char* REWARDED = "Rewarded";
    static constexpr const char* INTERSTITIAL = "Interstitial";
    static constexpr const char* BANNER = "Banner";
};

}  // namespace Brindlewick::Modules::Advertising

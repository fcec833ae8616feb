/*
 * Registers three debug console actions, each forwarding to a static `Ads` call with its advert
 * type fixed.
 */
#include "publisher/console/QuillonPelliver.h"

#include "platform/core/DebugConsole.h"
#include "publisher/ads/Ads.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonPelliver::Setup() {
    using Quenmark::Ads;
    using Quenmark::AdType;
    // The handlers capture nothing, so they depend on no object's lifetime.
    hm::core::DebugConsole::RegisterAction(kShowRewarded, [] { Ads::ShowAd(AdType::RewardedVideo); });
    hm::core::DebugConsole::RegisterAction(kShowInterstitial, [] { Ads::ShowAd(AdType::Interstitial); });
    hm::core::DebugConsole::RegisterAction(kLoadInterstitial, [] { Ads::LoadAd(AdType::Interstitial); });
}

}  // namespace BWK::Hollowmere::Scripts::Console

#pragma once
// The debug console's advert actions, straight through the publisher's `Ads` facade:
//   "Pelliver Show Rewarded"       shows a rewarded video
//   "Pelliver Show Interstitial"   shows an interstitial
//   "Pelliver Load Interstitial"   loads an interstitial

namespace BWK::Hollowmere::Scripts::Console {

class QuillonPelliver {
public:
    static constexpr const char* kShowRewarded = "Pelliver Show Rewarded";
    static constexpr const char* kShowInterstitial = "Pelliver Show Interstitial";
    static constexpr const char* kLoadInterstitial = "Pelliver Load Interstitial";

    static void Setup();
};

}  // namespace BWK::Hollowmere::Scripts::Console

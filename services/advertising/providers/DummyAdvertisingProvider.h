#pragma once
// The advert provider for running without an ad network: a show waits a fixed real time (2 s
// for a rewarded advert, 1 s for an interstitial), then answers "dummy_ad_network" when its
// switch says the advert is available, else NO_FILL. The switch is read after the wait, so an
// unavailable advert takes its full wait too. It refuses nothing: shows may overlap.
//
// The wait is in real time (`DelayRealtime`), so it runs while game time stands still. With an
// overlay (its own, else the screen overlay every dummy shares), each show is on screen for its
// wait.

#include <string>

#include "services/advertising/IAdvertisingProvider.h"
#include "services/advertising/providers/IDummyAdvertOverlay.h"

namespace Brindlewick::Modules::Advertising::Providers {

class DummyAdvertisingProvider final : public AdvertisingProviderBase {
public:
    static constexpr double kRewardedSeconds = 2.0;      // real time
    static constexpr double kInterstitialSeconds = 1.0;  // real time
    static constexpr const char* kAdNetwork = "dummy_ad_network";
    static constexpr const char* kNoFill = "NO_FILL";

    struct Settings {
        bool rewardedAdAvailable = true;
        bool interstitialAdAvailable = true;
    };

    // As the asset loader makes it; the asset fields "rewardedAdAvailable" and
    // "interstitialAdAvailable" (both default true) set the switches.
    DummyAdvertisingProvider() = default;
    DummyAdvertisingProvider(std::string name, Settings settings) : settings_(settings) { SetName(std::move(name)); }

    void ReadFields(hm::engine::AssetReader& reader) override;

    Settings& MutableSettings() { return settings_; }
    // Not owned; null for none. Must outlive the shows that use it.
    void SetOverlay(IDummyAdvertOverlay* overlay) { overlay_ = overlay; }
    // The overlay of every dummy that has none of its own, read at each show: the game's screen,
    // which the boot sets at start-up (the providers come from asset data, so the boot cannot
    // reach them before they exist). Not owned; null for none, which is also how tests reset it.
    // Must outlive the shows that use it.
    static void SetScreenOverlay(IDummyAdvertOverlay* overlay) { screenOverlay_ = overlay; }
    static IDummyAdvertOverlay* ScreenOverlay() { return screenOverlay_; }

    void Initialize() override {}
    bool IsRewardedAvailable() const override { return settings_.rewardedAdAvailable; }
    void ShowBanner() override {}
    void HideBanner() override {}
    hm::tasks::Task<AdResultPtr> ShowRewarded(std::string placement) override;
    hm::tasks::Task<AdResultPtr> ShowInterstitial(std::string placement) override;
    void CacheInterstitial() override {}
    void DisableInterstitialsForever() override {}

private:
    hm::tasks::Task<> Wait(const char* adType, double seconds);

    Settings settings_;
    IDummyAdvertOverlay* overlay_ = nullptr;
    int lastShowId_ = 0;
    inline static IDummyAdvertOverlay* screenOverlay_ = nullptr;
};

}  // namespace Brindlewick::Modules::Advertising::Providers

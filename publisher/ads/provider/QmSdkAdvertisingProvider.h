#pragma once
// The advertising provider that shows real adverts: it talks only to the publisher's `Ads`
// facade, keeps one record per advert on screen, and turns each show into one result by looking
// at its record once a frame. Rewarded adverts are loaded by the publisher layer; interstitials
// are preloaded here (`CacheInterstitial`) while the asset's "interstitialCaching" variable is
// true. Overlapping adverts are refused.
//
// As an asset: {"type": "QmSdkAdvertisingProvider", "interstitialCaching": "globals/InterstitialCaching"}.
//
// Results: a refused request is `AdCanceled` ("SKIP - rewarded running", "SKIP - interstitial
// running", "SKIP - caching disabled", "SKIP - interstitials disabled"); no advert ready is
// `AdNotAvailable` "NO_FILL"; a show that fails is `AdNotAvailable` with the publisher layer's
// error text, or "ERROR" for an exception or a lost record; a rewarded advert closed with its
// reward (granted up to five frames after the close) is `AdCompleted`, one closed without it
// `AdCanceled`; a closed interstitial is `AdCompleted`. Completed and canceled results carry the
// record's network text, "loading". The device preference "irsrc_ind" = 1 switches
// interstitials off for good; `DisableInterstitialsForever` sets it.
//
// `Initialize` once, from the facade's initialize. Every callback of the publisher layer comes
// on the main thread. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "publisher/ads/Ads.h"
#include "services/advertising/IAdvertisingProvider.h"

namespace Brindlewick::Modules::Advertising::QmSdkProvider {

class QmSdkAdvertisingProvider final : public AdvertisingProviderBase {
public:
    static constexpr const char* kInterstitialDisabledKey = "irsrc_ind";
    static constexpr int kCloseGraceFrames = 5;
    static constexpr const char* kNoFill = "NO_FILL";
    static constexpr const char* kError = "ERROR";
    static constexpr const char* kSkipRewardedRunning = "SKIP - rewarded running";
    static constexpr const char* kSkipInterstitialRunning = "SKIP - interstitial running";
    static constexpr const char* kSkipCachingDisabled = "SKIP - caching disabled";
    static constexpr const char* kSkipInterstitialsDisabled = "SKIP - interstitials disabled";

    // The record of the one advert being shown.
    struct AdInfo {
        std::string placement = "uninitialized";
        bool succeed = false;
        bool closed = false;
        std::string adNetwork = "loading";
        std::optional<std::string> error;

        static std::shared_ptr<AdInfo> Create(std::string placement);
    };

    // As the asset loader makes it (the field "interstitialCaching" is required).
    QmSdkAdvertisingProvider() = default;
    // Over a variable of the caller's, which must outlive the provider.
    QmSdkAdvertisingProvider(std::string name, Skerrow::Globals::GlobalVariableBool& interstitialCaching);
    ~QmSdkAdvertisingProvider() override;

    void ReadFields(hm::engine::AssetReader& reader) override;

    void Initialize() override;
    bool IsRewardedAvailable() const override;
    void ShowBanner() override {}
    void HideBanner() override {}
    hm::tasks::Task<AdResultPtr> ShowRewarded(std::string placement) override;
    hm::tasks::Task<AdResultPtr> ShowInterstitial(std::string placement) override;
    void CacheInterstitial() override;
    // Switches interstitials off on this device for good (InterstitialDisabled).
    void DisableInterstitialsForever() override { SetInterstitialDisabled(true); }

    bool IsAdShown() const { return currentRewarded_ || currentInterstitial_; }
    void RefreshRewardedAvailability();
    bool InterstitialLoadingOrLoaded() const { return interstitialLoadingOrLoaded_; }

    // The device preference kInterstitialDisabledKey: true exactly when it holds 1.
    static bool InterstitialDisabled();
    static void SetInterstitialDisabled(bool disabled);

    // The publisher layer's callbacks (Initialize registers them).
    hm::tasks::Task<std::optional<Quenmark::EconomyChange>> OnAdWillReward(
        Quenmark::AdType type, const Quenmark::Placement& placement,
        const std::optional<Quenmark::EconomyChange>& rewards);
    void OnAdDidLoad(Quenmark::AdType type, const Quenmark::Placement& placement);
    void OnAdFailedLoad(Quenmark::AdType type, const Quenmark::Placement& placement, const std::string& error);
    void OnAdFailedShow(Quenmark::AdType type, const Quenmark::Placement& placement, const std::string& error);
    void OnAdWasClosed(Quenmark::AdType type, const Quenmark::Placement& placement);

private:
    // Sets the record of `type`, shows at the next frame and returns the result of `Watch`.
    hm::tasks::Task<AdResultPtr> Run(Quenmark::AdType type, std::string placement);
    // Waits a frame at a time until the record is closed or failed; the result of the loop.
    hm::tasks::Task<AdResultPtr> Watch(std::shared_ptr<AdInfo> record, bool rewarded);
    void Unsubscribe();

    Skerrow::Globals::GlobalVariableBool* interstitialCaching_ = nullptr;
    bool interstitialLoadingOrLoaded_ = false;
    hm::reactive::Computed<bool> rewardedAvailabilityAtom_;
    std::shared_ptr<AdInfo> currentInterstitial_;
    std::shared_ptr<AdInfo> currentRewarded_;
    bool initialized_ = false;
    std::optional<Quenmark::Ads::TokenType> rewardToken_, didLoadToken_, failedLoadToken_, failedShowToken_,
        closedToken_;
};

// Registers "QmSdkAdvertisingProvider" in the installer's registry; once at start-up, before
// the composition root is loaded.
void RegisterQmSdkAdvertisingProvider();

}  // namespace Brindlewick::Modules::Advertising::QmSdkProvider

#include "services/advertising/Advertisement.h"

#include <exception>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Log.h"

namespace Brindlewick::Modules::Advertising {
namespace {

constexpr const char* kTag = "Advertisement";
constexpr const char* kAdsDisabled = "ADS_DISABLED";

}  // namespace

Advertisement::Advertisement(IAdvertisingProvider& provider,
                             Skerrow::Globals::GlobalVariableBool& interstitialRealVideo,
                             Skerrow::Globals::GlobalVariableBool& rewardedRealVideo,
                             Skerrow::Globals::GlobalVariableInt& rewardedAdCount, ITimeScale& timeScale)
    : provider_(provider),
      interstitialRealVideo_(interstitialRealVideo),
      rewardedRealVideo_(rewardedRealVideo),
      rewardedAdCount_(rewardedAdCount),
      timeScale_(timeScale) {}

void Advertisement::Initialize() { provider_.Initialize(); }

bool Advertisement::IsRewardedAvailable() {
    if (!rewardedRealVideo_.Value()) return true;
    return provider_.IsRewardedAvailable();
}

void Advertisement::ShowBanner() { provider_.ShowBanner(); }
void Advertisement::HideBanner() { provider_.HideBanner(); }

void Advertisement::CacheInterstitial() {
    try {
        provider_.CacheInterstitial();
    } catch (const std::exception& e) {
        hm::core::Log::Exception(e);
    }
}

void Advertisement::DisableInterstitialsForever() {
    try {
        provider_.DisableInterstitialsForever();
    } catch (const std::exception& e) {
        hm::core::Log::Exception(e);
    }
}

// -------------------------------------------------------------------------------------------
// Pausing game time

Advertisement::PauseScope::PauseScope(Advertisement& owner) : owner_(&owner) {
    if (owner.runningAdverts_++ == 0) {
        owner.scaleBeforeAdverts_ = owner.timeScale_.TimeScale();
        owner.timeScale_.SetTimeScale(0.0f);
    }
}

void Advertisement::PauseScope::Close() {
    if (!owner_) return;
    Advertisement& owner = *owner_;
    owner_ = nullptr;
    // Restoring only after the last of overlapping adverts: scopes that restored what each found
    // would leave time stopped whenever the first advert ends before the second.
    if (--owner.runningAdverts_ == 0) owner.timeScale_.SetTimeScale(owner.scaleBeforeAdverts_);
}

// A start-event handler requests the save that must survive the advert; the delayed save would
// only be written a second of game time after the advert, and a phone may kill the app during
// one. So a pending save is written now, before time stops.
void Advertisement::BeforeShow() {
    if (Skerrow::Globals::GlobalsSaveControl::Busy()) Skerrow::Globals::GlobalsSaveControl::SaveNow();
}

// -------------------------------------------------------------------------------------------
// Shows

hm::tasks::Task<AdResultPtr> Advertisement::ShowRewarded(std::string placement) {
    if (!rewardedRealVideo_.Value()) {
        rewardedAdCount_.SetValue(rewardedAdCount_.Value() + 1);
        hm::core::Log::Info("Rewarded video skipped due rewardedRealVideo flag disabled");
        AdResultPtr result = AdResult::Completed(kAdsDisabled);
        afterRewardedRequest_.RaiseIsolated(kTag, placement, result);
        co_return result;
    }

    rewardedStarted_.RaiseIsolated(kTag, placement);
    BeforeShow();
    AdResultPtr result;
    {
        PauseScope pause(*this);
        // Named first: g++ 12 destroys owning temporaries inside a co_await expression twice.
        hm::tasks::Task<AdResultPtr> show = provider_.ShowRewarded(placement);
        result = co_await show;
    }
    // One guarded step: a throwing done handler leaves out the follow-up event for this advert.
    if (rewardedDone_.RaiseIsolated(kTag, placement, result) == 0)
        afterRewardedRequest_.RaiseIsolated(kTag, placement, result);
    co_return result;
}

hm::tasks::Task<AdResultPtr> Advertisement::ShowInterstitial(std::string placement) {
    if (!interstitialRealVideo_.Value()) {
        hm::core::Log::Info("Interstitial video skipped due interstitialRealVideo flag disabled");
        co_return AdResult::Completed(kAdsDisabled);
    }

    interstitialStarted_.RaiseIsolated(kTag, placement);
    BeforeShow();
    AdResultPtr result;
    {
        PauseScope pause(*this);
        hm::tasks::Task<AdResultPtr> show = provider_.ShowInterstitial(placement);
        result = co_await show;
    }
    interstitialDone_.RaiseIsolated(kTag, placement, result);
    co_return result;
}

}  // namespace Brindlewick::Modules::Advertising

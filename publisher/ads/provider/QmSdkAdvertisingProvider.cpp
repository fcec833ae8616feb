/*
 * Joins event callbacks to awaited show results. Run puts a record into the slot for the advert's
 * type, the show callbacks write what happened into that record, and Watch polls it and turns it
 * into the result. The two slots also work as a lock: while either is filled, new shows,
 * interstitial loads and rewarded availability are off. A separate flag follows the interstitial
 * load, so a second one is not requested on top of it. Initialize connects the callbacks and
 * builds the availability value; the destructor disconnects them.
 */
#include "publisher/ads/provider/QmSdkAdvertisingProvider.h"

#include <exception>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/SDK.h"

namespace Brindlewick::Modules::Advertising::QmSdkProvider {
namespace {

using Quenmark::AdType;
using Quenmark::Ads;
using Quenmark::EconomyChange;
using Quenmark::Placement;

constexpr const char* kTag = "QmSdkAdvertisingProvider";

// Turns a missing reward into an empty EconomyChange, so the awaited answer holds a value either
// way. The parameter is taken by value because a coroutine may run on after the caller's reference
// has ended.
hm::tasks::Task<std::optional<EconomyChange>> Granted(std::optional<EconomyChange> rewards) {
    co_return rewards ? std::move(rewards) : std::optional<EconomyChange>(EconomyChange());
}

}  // namespace

std::shared_ptr<QmSdkAdvertisingProvider::AdInfo> QmSdkAdvertisingProvider::AdInfo::Create(std::string placement) {
    auto record = std::make_shared<AdInfo>();
    record->placement = std::move(placement);
    return record;
}

QmSdkAdvertisingProvider::QmSdkAdvertisingProvider(std::string name,
                                                   Skerrow::Globals::GlobalVariableBool& interstitialCaching)
    : interstitialCaching_(&interstitialCaching) {
    SetName(std::move(name));
}

// The registered handlers capture a bare `this`, so they must be gone before the object is.
QmSdkAdvertisingProvider::~QmSdkAdvertisingProvider() { Unsubscribe(); }

void QmSdkAdvertisingProvider::ReadFields(hm::engine::AssetReader& reader) {
    // Until this or the second constructor sets the pointer it is null, and interstitials are then
    // neither cached nor shown.
    interstitialCaching_ = &Skerrow::Globals::ScriptableGlobalVariableBool::Read(reader, "interstitialCaching");
}

// -------------------------------------------------------------------------------------------
// Start

void QmSdkAdvertisingProvider::Initialize() {
    // A second run would register every handler again and overwrite the tokens, leaving the first
    // set impossible to remove.
    if (initialized_) return;
    initialized_ = true;
    // The function reads plain members, which the reactive system cannot observe. Code that
    // changes the slots therefore has to call RefreshRewardedAvailability, or readers keep the old
    // answer.
    rewardedAvailabilityAtom_ = hm::reactive::Computed<bool>(
        hm::reactive::Lifetime::Eternal(),
        [this] { return !currentRewarded_ && !currentInterstitial_ && Ads::IsAdReadyToBeShown(AdType::RewardedVideo); },
        "Brindlewick.Modules.Advertising.QmSdkProvider.QmSdkAdvertisingProvider::rewardedAvailabilityAtom");

    // The reward handler first: the publisher layer takes one only.
    rewardToken_ = Ads::OnAdWillReward().Add(
        [this](AdType type, const Placement& placement, const std::optional<EconomyChange>& rewards) {
            return OnAdWillReward(type, placement, rewards);
        });
    didLoadToken_ = Ads::OnAdDidLoad().Add([this](AdType type, const Placement& p) { OnAdDidLoad(type, p); });
    failedLoadToken_ = Ads::OnAdFailedLoad().Add(
        [this](AdType type, const Placement& p, const std::string& error) { OnAdFailedLoad(type, p, error); });
    failedShowToken_ = Ads::OnAdFailedShow().Add(
        [this](AdType type, const Placement& p, const std::string& error) { OnAdFailedShow(type, p, error); });
    closedToken_ = Ads::OnAdWasClosed().Add([this](AdType type, const Placement& p) { OnAdWasClosed(type, p); });
    // Comes after the subscriptions, so an event raised during this call already finds its
    // handler.
    Ads::Initialize();

    // Both checks just log; the provider goes on working with whatever loading mode is set.
    if (!Ads::IsLoadingAutomatic(AdType::RewardedVideo))
        hm::core::Log::Error(kTag, "Rewarded ads not loading automatically");
    if (Ads::IsLoadingAutomatic(AdType::Interstitial))
        hm::core::Log::Error(kTag, "Interstitial ads are loading automatically; they are expected to be cached by CacheInterstitial");
}

void QmSdkAdvertisingProvider::Unsubscribe() {
    // A token exists only after its handler was added, so a provider that was never initialized
    // removes nothing. Clearing the tokens below makes a repeated call harmless.
    if (rewardToken_) Ads::OnAdWillReward().Remove(*rewardToken_);
    if (didLoadToken_) Ads::OnAdDidLoad().Remove(*didLoadToken_);
    if (failedLoadToken_) Ads::OnAdFailedLoad().Remove(*failedLoadToken_);
    if (failedShowToken_) Ads::OnAdFailedShow().Remove(*failedShowToken_);
    if (closedToken_) Ads::OnAdWasClosed().Remove(*closedToken_);
    rewardToken_ = didLoadToken_ = failedLoadToken_ = failedShowToken_ = closedToken_ = std::nullopt;
}

bool QmSdkAdvertisingProvider::IsRewardedAvailable() const {
    // Before Initialize there is no computed value, and the answer is false.
    return !rewardedAvailabilityAtom_.IsEmpty() && rewardedAvailabilityAtom_.Value();
}

void QmSdkAdvertisingProvider::RefreshRewardedAvailability() {
    if (!rewardedAvailabilityAtom_.IsEmpty()) rewardedAvailabilityAtom_.Invalidate();
}

bool QmSdkAdvertisingProvider::InterstitialDisabled() {
    // A missing key reads as 0, so interstitials start enabled; a stored 2 would leave them
    // enabled too.
    return Quenmark::SDK::Prefs().GetInt(kInterstitialDisabledKey, 0) == 1;
}

void QmSdkAdvertisingProvider::SetInterstitialDisabled(bool disabled) {
    hm::engine::Preferences& prefs = Quenmark::SDK::Prefs();
    prefs.SetInt(kInterstitialDisabledKey, disabled ? 1 : 0);
    prefs.Save();
}

// -------------------------------------------------------------------------------------------
// The publisher layer's callbacks

hm::tasks::Task<std::optional<EconomyChange>> QmSdkAdvertisingProvider::OnAdWillReward(
    AdType type, const Placement&, const std::optional<EconomyChange>& rewards) {
    // Marks the record for Watch, which decides between completed and canceled. The reward itself
    // is answered below even when no record is there to mark.
    if (type == AdType::RewardedVideo && currentRewarded_) currentRewarded_->succeed = true;
    return Granted(rewards);
}

void QmSdkAdvertisingProvider::OnAdDidLoad(AdType type, const Placement&) {
    // Set here as well as in CacheInterstitial, so a load that was started elsewhere also blocks
    // another request.
    if (type == AdType::Interstitial) interstitialLoadingOrLoaded_ = true;
    // A rewarded advert that loads later must not stay reported missing until the next show.
    if (type == AdType::RewardedVideo) RefreshRewardedAvailability();
}

void QmSdkAdvertisingProvider::OnAdFailedLoad(AdType type, const Placement&, const std::string&) {
    // Frees the flag without retrying; the next CacheInterstitial call makes the new request.
    if (type == AdType::Interstitial) interstitialLoadingOrLoaded_ = false;
}

void QmSdkAdvertisingProvider::OnAdFailedShow(AdType type, const Placement&, const std::string& error) {
    // The text goes into the record and the running Watch returns it; without a running show it is
    // dropped.
    if (type == AdType::RewardedVideo && currentRewarded_) currentRewarded_->error = error;
    if (type == AdType::Interstitial && currentInterstitial_) currentInterstitial_->error = error;
}

void QmSdkAdvertisingProvider::OnAdWasClosed(AdType type, const Placement&) {
    if (type == AdType::Interstitial) {
        if (currentInterstitial_) currentInterstitial_->closed = true;
        // The shown interstitial is used up, so CacheInterstitial may load the next one.
        interstitialLoadingOrLoaded_ = false;
    }
    if (type == AdType::RewardedVideo && currentRewarded_) currentRewarded_->closed = true;
}

// -------------------------------------------------------------------------------------------
// Shows

void QmSdkAdvertisingProvider::CacheInterstitial() {
    if (interstitialLoadingOrLoaded_ || InterstitialDisabled() || !interstitialCaching_ ||
        !interstitialCaching_->Value() || currentRewarded_ || currentInterstitial_ ||
        Ads::IsAdReadyToBeShown(AdType::Interstitial))
        return;
    // Set before LoadAd: if the load fails within the call, OnAdFailedLoad clears the flag, and
    // setting it afterwards would block later loads.
    interstitialLoadingOrLoaded_ = true;
    Ads::LoadAd(AdType::Interstitial);
}

hm::tasks::Task<AdResultPtr> QmSdkAdvertisingProvider::ShowRewarded(std::string placement) {
    // The running checks come before the readiness check, so an overlapping request is reported as
    // canceled even when no advert is loaded.
    if (currentRewarded_) co_return AdResult::Canceled(kSkipRewardedRunning);
    if (currentInterstitial_) co_return AdResult::Canceled(kSkipInterstitialRunning);
    if (!Ads::IsAdReadyToBeShown(AdType::RewardedVideo)) co_return AdResult::NotAvailable(kNoFill);
    hm::tasks::Task<AdResultPtr> shown = Run(AdType::RewardedVideo, std::move(placement));
    co_return co_await shown;
}

hm::tasks::Task<AdResultPtr> QmSdkAdvertisingProvider::ShowInterstitial(std::string placement) {
    if (currentRewarded_) co_return AdResult::Canceled(kSkipRewardedRunning);
    if (currentInterstitial_) co_return AdResult::Canceled(kSkipInterstitialRunning);
    // Turning the variable off also refuses an interstitial that is already loaded.
    if (!interstitialCaching_ || !interstitialCaching_->Value()) co_return AdResult::Canceled(kSkipCachingDisabled);
    if (InterstitialDisabled()) co_return AdResult::Canceled(kSkipInterstitialsDisabled);
    if (!Ads::IsAdReadyToBeShown(AdType::Interstitial)) co_return AdResult::NotAvailable(kNoFill);
    hm::tasks::Task<AdResultPtr> shown = Run(AdType::Interstitial, std::move(placement));
    co_return co_await shown;
}

hm::tasks::Task<AdResultPtr> QmSdkAdvertisingProvider::Run(AdType type, std::string placement) {
    const bool rewarded = type == AdType::RewardedVideo;
    // A reference to the member slot, not a copy, so the reset at the end empties the slot itself.
    // The provider must stay alive until the show is finished.
    std::shared_ptr<AdInfo>& current = rewarded ? currentRewarded_ : currentInterstitial_;
    // Filled before the first yield, so another request in the same frame already finds the slot
    // taken.
    current = AdInfo::Create(std::move(placement));
    RefreshRewardedAvailability();
    co_await hm::tasks::Yield();

    AdResultPtr result;
    try {
        Ads::ShowAd(type);
        // Watch gets its own share of the record, which keeps it alive and lets it notice when the
        // slot no longer holds the same one.
        hm::tasks::Task<AdResultPtr> watching = Watch(current, rewarded);
        result = co_await watching;
    } catch (const std::exception& error) {
        // A standard exception from the show or the watch ends here as an "ERROR" result, so the
        // caller's await does not throw and the clean-up below still runs.
        hm::core::Log::Exception(error);
        result = AdResult::NotAvailable(kError);
    }
    // Always cleared, so the next request is not blocked.
    current.reset();
    // Must follow the reset: computed any earlier, availability would still see the filled slot
    // and stay false.
    RefreshRewardedAvailability();
    co_return result;
}

hm::tasks::Task<AdResultPtr> QmSdkAdvertisingProvider::Watch(std::shared_ptr<AdInfo> record, bool rewarded) {
    std::shared_ptr<AdInfo>& current = rewarded ? currentRewarded_ : currentInterstitial_;
    for (;;) {
        // The order ranks the outcomes: a lost record first, then an error, then the close. A
        // record with both an error and a close gives the error. Testing before the yield lets a
        // callback that came during ShowAd count without waiting a frame.
        if (!current || current != record) co_return AdResult::NotAvailable(kError);
        if (record->error) co_return AdResult::NotAvailable(*record->error);
        if (record->closed) break;
        co_await hm::tasks::Yield();
    }
    // An interstitial has no reward: closed is completed.
    if (!rewarded) co_return AdResult::Completed(record->adNetwork);
    // The reward may come a little after the close.
    if (!record->succeed) co_await hm::tasks::DelayFrames(kCloseGraceFrames);
    // Read again after the wait. A reward that arrives two frames after the close gives completed,
    // though the wait still runs its full five frames; the record stays in its slot meanwhile, so
    // OnAdWillReward can reach it.
    if (record->succeed) co_return AdResult::Completed(record->adNetwork);
    co_return AdResult::Canceled(record->adNetwork);
}

void RegisterQmSdkAdvertisingProvider() {
    Velloran::Install::ModuleRegistry::Register<QmSdkAdvertisingProvider>("QmSdkAdvertisingProvider");
}

}  // namespace Brindlewick::Modules::Advertising::QmSdkProvider

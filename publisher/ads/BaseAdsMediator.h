#pragma once
// The base of every ad mediator behind `Ads` (Ads.h): what does not depend on the ad network.
// It holds the subscriber lists of the ten advert events, the placements each ad type has
// active, the checks before a load, show, hide or destroy, the single reward handler and the
// reward flow, and it reports every advert step on the publisher bus (AdEvents.h), with the
// count of adverts watched on this device and its milestones (10, 20, 30, 50, 100).
//
//   class MyMediator final : public BaseAdsMediator { ...the network's overrides... };
//   mediator.OnAdDidShow().Subscribe([](AdType type, const Placement& placement) { ... });
//   mediator.ShowAd(AdType::RewardedVideo, std::nullopt);
//
// A subclass supplies the network: its name, what it supports and loads by itself, how it
// loads, shows, hides and destroys, and it raises the events (`Raise...`) when the network calls
// back; the base's checks raise the same lists, so every subscriber sees every report. The
// trackers are the first subscribers, so an event is on the bus before later subscribers run.
// A subscriber that throws is logged ("[BaseAdsMediator] ...") and the others still run;
// refused operations are reported as failure events, never thrown. Subscribing is safe from
// any thread; everything else runs on the main thread.
//
// The reward flow (`_onAdShouldReward`) tracks OfferwallComplete or AdComplete, then
// AdWillReward, calls the reward handler, waits for its task on the main thread and tracks
// AdDidReward with what the task gives. An exception of the handler or its task ends the flow
// and is logged as an unobserved task failure.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LockedSignal.h"
#include "publisher/ads/AdTypes.h"
#include "publisher/core/promise/BinOnce.h"

namespace Quenmark {

class BaseAdsMediator {
public:
    using EventList = hm::core::LockedSignal<AdType, const Placement&>;
    using ErrorList = hm::core::LockedSignal<AdType, const Placement&, const std::string&>;
    using RewardToken = std::uint64_t;

    static constexpr const char* kAdWatchKey = "base.ads.mediator.ad.watch";
    static constexpr const char* kRewardHandlerTakenMessage = "OnAdWillReward can only have 1 delegate subscribed to it";
    static constexpr const char* kAlreadyActiveMessage = "Already active placement is being loaded over by new placement ";
    static constexpr const char* kNotReadyMessage = "Show ad could not begin as ad is not ready";
    static constexpr const char* kLoadUnsupportedMessage = "Load ad could not begin on unsupported platform";
    static constexpr const char* kShowUnsupportedMessage = "Show ad could not begin on unsupported platform";
    static constexpr const char* kHideUnsupportedMessage = "Hide ad could not begin on unsupported platform";
    static constexpr const char* kDestroyUnsupportedMessage = "Destroy ad could not begin on unsupported platform";

    // Subscribes the trackers; reads nothing yet (the watch count is read when first needed).
    BaseAdsMediator();
    virtual ~BaseAdsMediator() = default;
    BaseAdsMediator(const BaseAdsMediator&) = delete;
    BaseAdsMediator& operator=(const BaseAdsMediator&) = delete;

    // ---- the ten advert events
    ErrorList& OnAdFailedLoad() { return onAdFailedLoad_; }
    EventList& OnAdDidLoad() { return onAdDidLoad_; }
    EventList& OnAdWillShow() { return onAdWillShow_; }
    ErrorList& OnAdFailedShow() { return onAdFailedShow_; }
    ErrorList& OnAdFailedHide() { return onAdFailedHide_; }
    ErrorList& OnAdFailedDestroy() { return onAdFailedDestroy_; }
    ErrorList& OnAdFailedReward() { return onAdFailedReward_; }
    EventList& OnAdDidShow() { return onAdDidShow_; }
    EventList& OnAdWasClicked() { return onAdWasClicked_; }
    EventList& OnAdWasClosed() { return onAdWasClosed_; }

    // ---- what a network mediator overrides
    // The name events report.
    virtual std::string ActiveMediator() const { return "base"; }
    // The network loads this type by itself.
    virtual bool IsLoadingAutomatic(AdType) const { return false; }
    // Starts the network.
    virtual void Initialize() {}
    virtual bool IsAdTypeSupported(AdType) const { return false; }

    // ---- what the facade calls
    // Whether an advert of `type` is ready; tracks AdOpportunity when `shouldReportOpportunity`.
    bool IsAdReadyToBeShown(AdType type, const Placement& placement, bool shouldReportOpportunity);
    void LoadAd(AdType type, const Placement& placement, BannerSize bannerSize, BannerPosition bannerPosition);
    void ShowAd(AdType type, const Placement& placement);
    void HideAd(AdType type, const Placement& placement);
    void DestroyAd(AdType type, const Placement& placement);
    // The one reward handler: a second is refused (logged as kRewardHandlerTakenMessage) and the
    // first stays; the token of a refused handler removes nothing. Empty handlers are ignored (0).
    RewardToken AddOnAdWillReward(AdRewardDelegate handler);
    void RemoveOnAdWillReward(RewardToken token);
    bool HasRewardHandler() const { return static_cast<bool>(rewardHandler_); }

    // Completed true by the subclass once its network has started.
    IBinOnce<>& Initialized() { return *initialized_; }
    // Placements active per ad type (Interstitial, RewardedVideo, Offerwall, Banner).
    const std::map<AdType, std::vector<std::string>>& ActivatedPlacements() const { return activatedPlacements_; }
    // Adverts shown on this device (the preference kAdWatchKey).
    std::int32_t AdWatch() const;

protected:
    virtual void Load(AdType type, const Placement& placement, BannerSize size, BannerPosition position);
    virtual void Show(AdType type, const Placement& placement);
    virtual void Hide(AdType type, const Placement& placement);
    virtual void Destroy(AdType type, const Placement& placement);
    virtual bool IsReady(AdType type, const Placement& placement) const;

    // The placement to report for a network callback: the empty text when the type has none
    // active; `placementId` when it is active; else the first active one.
    std::string _getActivePlacementForType(AdType type, const Placement& placementId) const;
    // Starts the reward flow (see the header comment); it runs on by itself.
    void _onAdShouldReward(AdType type, const Placement& placement, std::optional<EconomyChange> intendedReward);

    // Raise an event's subscribers (network callbacks and the base's checks).
    void Raise(EventList& list, AdType type, const Placement& placement);
    void Raise(ErrorList& list, AdType type, const Placement& placement, const std::string& error);
    void CompleteInitialized() { initialized_->CompleteTrue({}); }

private:
    template <class TEvent, class... Extra>
    void TrackEvent(AdType type, const Placement& placement, Extra&&... extra);
    void TrackView(AdType type, const Placement& placement);
    void TrackClose(AdType type, const Placement& placement);
    void SetAdWatch(std::int32_t count);
    hm::tasks::Task<> RewardFlow(std::weak_ptr<int> alive, AdType type, Placement placement,
                                 std::optional<EconomyChange> intendedReward);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::shared_ptr<BinOnce<>> initialized_ = std::make_shared<BinOnce<>>();
    std::map<AdType, std::vector<std::string>> activatedPlacements_;
    AdRewardDelegate rewardHandler_;
    RewardToken rewardToken_ = 0;
    RewardToken lastRewardToken_ = 0;

    ErrorList onAdFailedLoad_;
    EventList onAdDidLoad_;
    EventList onAdWillShow_;
    ErrorList onAdFailedShow_;
    ErrorList onAdFailedHide_;
    ErrorList onAdFailedDestroy_;
    ErrorList onAdFailedReward_;
    EventList onAdDidShow_;
    EventList onAdWasClicked_;
    EventList onAdWasClosed_;
};

}  // namespace Quenmark

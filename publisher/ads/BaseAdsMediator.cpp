/*
 * Runs the common part of each advert operation and leaves the network's part to Load, Show, Hide,
 * Destroy and IsReady. The constructor subscribes trackers to the mediator's own event lists, so
 * raising an event both puts it on the publisher bus and informs the game's handlers. Load
 * attempts, opportunities and rewards are tracked directly instead. The operations share a list of
 * active placements per ad type, filled by loading or showing and emptied by closing; a watch
 * count lives in the preferences, and rewards go through a single handler.
 */
#include "publisher/ads/BaseAdsMediator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "publisher/ads/AdEvents.h"
#include "publisher/core/properties/Properties.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "BaseAdsMediator";

}  // namespace

// The trackers capture `this`, so the object must stay at its address for as long as its lists can
// be raised.
BaseAdsMediator::BaseAdsMediator() {
    for (AdType type : {AdType::Interstitial, AdType::RewardedVideo, AdType::Offerwall, AdType::Banner})
        activatedPlacements_[type] = {};
    // The trackers subscribe first: each event is on the bus before later subscribers run.
    onAdFailedLoad_.Subscribe([this](AdType type, const Placement& placement, const std::string& error) {
        TrackEvent<AdFailedLoad>(type, placement, error);
    });
    onAdDidLoad_.Subscribe([this](AdType type, const Placement& placement) { TrackEvent<AdDidLoad>(type, placement); });
    onAdWillShow_.Subscribe([this](AdType type, const Placement& placement) { TrackEvent<AdWillShow>(type, placement); });
    onAdFailedShow_.Subscribe([this](AdType type, const Placement& placement, const std::string& error) {
        TrackEvent<AdFailedShow>(type, placement, error);
    });
    // Does more than track one event: TrackView also advances the watch count, as TrackClose below
    // also releases the placement.
    onAdDidShow_.Subscribe([this](AdType type, const Placement& placement) { TrackView(type, placement); });
    onAdWasClicked_.Subscribe([this](AdType type, const Placement& placement) { TrackEvent<AdClick>(type, placement); });
    onAdFailedHide_.Subscribe([this](AdType type, const Placement& placement, const std::string& error) {
        TrackEvent<AdFailedHide>(type, placement, error);
    });
    onAdFailedDestroy_.Subscribe([this](AdType type, const Placement& placement, const std::string& error) {
        TrackEvent<AdFailedDestroy>(type, placement, error);
    });
    onAdWasClosed_.Subscribe([this](AdType type, const Placement& placement) { TrackClose(type, placement); });
}

template <class TEvent, class... Extra>
void BaseAdsMediator::TrackEvent(AdType type, const Placement& placement, Extra&&... extra) {
    // The argument order matches the event constructors, with the extra value (flag, change or
    // error text) last. The mediator's name is read at each call, so an event carries the name
    // current at that moment.
    SDK::Track(std::make_shared<TEvent>(placement, type, ActiveMediator(), std::forward<Extra>(extra)...));
}

void BaseAdsMediator::Raise(EventList& list, AdType type, const Placement& placement) {
    list.RaiseIsolated(kTag, type, placement);
}

void BaseAdsMediator::Raise(ErrorList& list, AdType type, const Placement& placement, const std::string& error) {
    list.RaiseIsolated(kTag, type, placement, error);
}

// -------------------------------------------------------------------------------------------
// The facade's operations

bool BaseAdsMediator::IsAdReadyToBeShown(AdType type, const Placement& placement, bool shouldReportOpportunity) {
    // Asked once, so the reported flag and the returned answer cannot differ.
    const bool ready = IsReady(type, placement);
    if (shouldReportOpportunity) TrackEvent<AdOpportunity>(type, placement, ready);
    return ready;
}

void BaseAdsMediator::LoadAd(AdType type, const Placement& placement, BannerSize bannerSize,
                             BannerPosition bannerPosition) {
    // An unsupported type ends here: the failure is raised, but AdWillLoad is not tracked and the
    // placement is not recorded.
    if (!IsAdTypeSupported(type)) {
        Raise(onAdFailedLoad_, type, placement, kLoadUnsupportedMessage);
        return;
    }
    if (HasText(placement)) {
        // Kept per type, so one name can be active for two types. Loading "menu" twice raises the
        // already-active failure on the second call, then still tracks AdWillLoad and calls Load;
        // the list holds "menu" once.
        std::vector<std::string>& active = activatedPlacements_[type];
        // Loading over an active placement is reported, and the load still goes ahead.
        if (std::find(active.begin(), active.end(), *placement) != active.end())
            Raise(onAdFailedLoad_, type, placement, kAlreadyActiveMessage + *placement);
        else
            active.push_back(*placement);
    }
    TrackEvent<AdWillLoad>(type, placement);
    Load(type, placement, bannerSize, bannerPosition);
}

void BaseAdsMediator::ShowAd(AdType type, const Placement& placement) {
    const char* error = nullptr;
    // Checked before readiness, so an unsupported type tracks no AdOpportunity. A supported one
    // tracks it on each attempt, ahead of the failure or AdWillShow.
    if (!IsAdTypeSupported(type))
        error = kShowUnsupportedMessage;
    else if (!IsAdReadyToBeShown(type, placement, true))
        error = kNotReadyMessage;
    if (error) {
        Raise(onAdFailedShow_, type, placement, error);
        return;
    }
    if (HasText(placement)) {
        std::vector<std::string>& active = activatedPlacements_[type];
        // A placement already recorded by LoadAd is normal here, so unlike there it raises
        // nothing.
        if (std::find(active.begin(), active.end(), *placement) == active.end()) active.push_back(*placement);
    }
    // Raised before Show, so that it precedes whatever Show itself raises.
    Raise(onAdWillShow_, type, placement);
    Show(type, placement);
}

void BaseAdsMediator::HideAd(AdType type, const Placement& placement) {
    if (!IsAdTypeSupported(type))
        Raise(onAdFailedHide_, type, placement, kHideUnsupportedMessage);
    else
        Hide(type, placement);
}

void BaseAdsMediator::DestroyAd(AdType type, const Placement& placement) {
    if (!IsAdTypeSupported(type))
        Raise(onAdFailedDestroy_, type, placement, kDestroyUnsupportedMessage);
    else
        Destroy(type, placement);
}

// -------------------------------------------------------------------------------------------
// What a network mediator overrides

void BaseAdsMediator::Load(AdType type, const Placement& placement, BannerSize, BannerPosition) {
    // Reached when a subclass declares the type supported but does not override Load; the caller
    // gets the same failure as for an unsupported type.
    Raise(onAdFailedLoad_, type, placement, kLoadUnsupportedMessage);
}
void BaseAdsMediator::Show(AdType type, const Placement& placement) {
    Raise(onAdFailedShow_, type, placement, kShowUnsupportedMessage);
}
void BaseAdsMediator::Hide(AdType type, const Placement& placement) {
    Raise(onAdFailedHide_, type, placement, kHideUnsupportedMessage);
}
void BaseAdsMediator::Destroy(AdType type, const Placement& placement) {
    Raise(onAdFailedDestroy_, type, placement, kDestroyUnsupportedMessage);
}
// Without an override ShowAd stops at kNotReadyMessage and does not reach Show.
bool BaseAdsMediator::IsReady(AdType, const Placement&) const { return false; }

// -------------------------------------------------------------------------------------------
// Views, closes and placements

std::int32_t BaseAdsMediator::AdWatch() const { return SDK::Prefs().GetInt(kAdWatchKey, 0); }

void BaseAdsMediator::SetAdWatch(std::int32_t count) {
    hm::engine::Preferences& prefs = SDK::Prefs();
    prefs.SetInt(kAdWatchKey, count);
    prefs.Save();
}

// Banners and interstitials are complete once shown; rewarded videos and offerwalls get their
// completion event in RewardFlow. The watch count covers views of all types, and the user property
// is updated before a milestone is tracked.
void BaseAdsMediator::TrackView(AdType type, const Placement& placement) {
    TrackEvent<AdView>(type, placement);
    if (type == AdType::Banner || type == AdType::Interstitial) TrackEvent<AdComplete>(type, placement);
    // A count at its most stays there rather than wrapping round.
    const std::int32_t watched = AdWatch() == INT32_MAX ? INT32_MAX : AdWatch() + 1;
    SetAdWatch(watched);
    SDK::Properties().SetUserTotalAdsWatched(watched);
    // The count rises by one per view, so an exact match catches each milestone in passing: a
    // stored 9 becomes 10 and tracks AdWatch10, and the next view, 11, matches no case.
    switch (watched) {
        case 10: TrackEvent<AdWatch10>(type, placement); break;
        case 20: TrackEvent<AdWatch20>(type, placement); break;
        case 30: TrackEvent<AdWatch30>(type, placement); break;
        case 50: TrackEvent<AdWatch50>(type, placement); break;
        case 100: TrackEvent<AdWatch100>(type, placement); break;
        default: break;
    }
}

void BaseAdsMediator::TrackClose(AdType type, const Placement& placement) {
    TrackEvent<AdClosed>(type, placement);
    if (!placement) return;
    std::vector<std::string>& active = activatedPlacements_[type];
    const auto found = std::find(active.begin(), active.end(), *placement);
    // Erasing one entry is enough, because LoadAd and ShowAd add a name only when it is absent.
    if (found != active.end()) active.erase(found);
}

// The answer can differ from the placement asked for. With "menu" and "shop" active in that order,
// "shop" gives "shop", while "exit" or none gives "menu", the oldest; with nothing active the
// result is the empty text.
std::string BaseAdsMediator::_getActivePlacementForType(AdType type, const Placement& placementId) const {
    const auto entry = activatedPlacements_.find(type);
    if (entry == activatedPlacements_.end() || entry->second.empty()) return {};
    const std::vector<std::string>& active = entry->second;
    if (HasText(placementId) && std::find(active.begin(), active.end(), *placementId) != active.end())
        return *placementId;
    return active.front();
}

// -------------------------------------------------------------------------------------------
// Rewards

BaseAdsMediator::RewardToken BaseAdsMediator::AddOnAdWillReward(AdRewardDelegate handler) {
    // 0 stands for "not added", both here and when another handler holds the place.
    if (!handler) return 0;
    if (rewardHandler_) {
        hm::core::Log::Error(kRewardHandlerTakenMessage);
        return 0;
    }
    rewardHandler_ = std::move(handler);
    // A new number for each handler keeps an old token from removing a later one: after 1 is
    // removed the next handler gets 2, and removing 1 again does nothing.
    rewardToken_ = ++lastRewardToken_;
    return rewardToken_;
}

void BaseAdsMediator::RemoveOnAdWillReward(RewardToken token) {
    if (token == 0 || token != rewardToken_) return;
    rewardHandler_ = nullptr;
    rewardToken_ = 0;
}

// Returns no result to its caller; what was granted shows up as AdDidReward.
void BaseAdsMediator::_onAdShouldReward(AdType type, const Placement& placement,
                                        std::optional<EconomyChange> intendedReward) {
    // Left to run by itself: a handler that throws reaches the task library's unobserved-failure
    // log, and AdDidReward is not tracked.
    RewardFlow(alive_, type, placement, std::move(intendedReward)).Forget();
}

// A coroutine can outlive the call that started it, so the placement and change are taken by
// value; references could dangle after the suspension.
hm::tasks::Task<> BaseAdsMediator::RewardFlow(std::weak_ptr<int> alive, AdType type, Placement placement,
                                              std::optional<EconomyChange> intendedReward) {
    if (type == AdType::Offerwall) TrackEvent<OfferwallComplete>(type, placement);
    if (type == AdType::RewardedVideo) TrackEvent<AdComplete>(type, placement);
    TrackEvent<AdWillReward>(type, placement, intendedReward);
    // Without a handler the flow ends after AdWillReward, and no AdDidReward follows.
    if (!rewardHandler_) co_return;
    // A copy: the handler may remove itself while its task runs.
    const AdRewardDelegate handler = rewardHandler_;
    hm::tasks::Task<std::optional<EconomyChange>> granting = handler(type, placement, intendedReward);
    // The mediator may be destroyed during this wait, so no member may be used between here and
    // the check of `alive`. The granted change may differ from the intended one or be none.
    const std::optional<EconomyChange> granted = co_await granting;
    if (alive.expired()) co_return;  // the mediator went while the handler worked
    TrackEvent<AdDidReward>(type, placement, granted);
}

}  // namespace Quenmark

/*
 * Runs adverts as timed coroutines and reports their steps as events. Loads and shows fail until
 * the callback that Init posts has run. The public show methods meet in Show, which settles at
 * once whether the advert can start and uses up what was loaded; Play then holds the overlay open
 * and grants the reward. Events reach listeners through Post, so they come after the call that
 * caused them and lapse once the network is gone.
 */
#include "platform/sdk/LocalAdNetwork.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace hm::sdk {
namespace {

constexpr const char* kTag = "LocalAdNetwork";

AdNetworkError NotStarted() { return {LocalAdNetwork::kNotStartedCode, "The network has not been started"}; }
AdNetworkError NoFill() { return {LocalAdNetwork::kNoFillCode, "No advert to show"}; }

}  // namespace

struct LocalAdNetwork::KindFacts {
    const char* overlayName;  // what the overlay is told
    const char* adUnit;       // what the impression report says
};

const LocalAdNetwork::KindFacts& LocalAdNetwork::Facts(Kind kind) {
    static const KindFacts rewarded{"Rewarded", "rewarded_video"};
    static const KindFacts interstitial{"Interstitial", "interstitial"};
    static const KindFacts offerwall{"Offerwall", "offerwall"};
    switch (kind) {
        case Kind::RewardedVideo: return rewarded;
        case Kind::Interstitial: return interstitial;
        case Kind::Offerwall: return offerwall;
    }
    return rewarded;
}

LocalAdNetwork::LocalAdNetwork(IAdvertOverlay* overlay, MainThreadQueue& callbacks)
    : LocalAdNetwork(overlay, callbacks, Settings{}) {}

// alive_ is a token: Post hands out weak references to it and asks only whether it still exists,
// without reading the pointer inside.
LocalAdNetwork::LocalAdNetwork(IAdvertOverlay* overlay, MainThreadQueue& callbacks, Settings settings)
    : overlay_(overlay),
      callbacks_(callbacks),
      settings_(std::move(settings)),
      alive_(std::make_shared<LocalAdNetwork*>(this)) {}

LocalAdNetwork::~LocalAdNetwork() {
    // The token goes first, so callbacks still queued do nothing. The adverts are ended here in
    // the body because their cleanup uses overlay_ and openAdverts_, which must still exist.
    alive_.reset();
    // The adverts still running end here, closing their overlays.
    adverts_.Dispose();
}

void LocalAdNetwork::Post(std::function<void()> callback) {
    // Captured weakly, since a shared reference in the queue would keep the token alive past the
    // destructor and let the callback run on a destroyed network.
    std::weak_ptr<LocalAdNetwork*> alive = alive_;
    callbacks_.Post([alive, callback = std::move(callback)] {
        if (alive.lock()) callback();
    });
}

void LocalAdNetwork::Init(const std::string& appKey) {
    // A repeated call still replaces the key but starts nothing: initializing_ covers the time
    // until the posted callback runs and initialized_ the time after it, so completion is raised
    // once.
    appKey_ = appKey;
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Post([this] {
        // Set before the event, so a listener can load an interstitial or banner from its handler.
        // A rewarded video is not available there yet, as its flag changes after that event.
        initialized_ = true;
        initializing_ = false;
        events_.SdkInitializationCompleted.RaiseIsolated(kTag);
        // Rewarded videos and offerwalls load by themselves once the network runs.
        if (settings_.rewardedFill) {
            rewardedLoaded_ = true;
            events_.RewardedVideoAvailabilityChanged.RaiseIsolated(kTag, true);
        }
        if (settings_.offerwallFill) {
            offerwallLoaded_ = true;
            events_.OfferwallAvailabilityChanged.RaiseIsolated(kTag, true);
        }
    });
}

void LocalAdNetwork::ValidateIntegration() {
    hm::core::Log::Info(kTag, std::string("Integration check: ") +
                                  (initialized_ ? "started" : "not started yet") + ", client-side rewards " +
                                  (clientSideCallbacks_ ? "on" : "off") + ", network state tracking " +
                                  (trackNetworkState_ ? "on" : "off"));
}

std::optional<AdNetworkError> LocalAdNetwork::NextLoadFailure() {
    // Takes one entry per load; nullopt means nothing is scripted and the load may go on.
    if (loadFailures.empty()) return std::nullopt;
    AdNetworkError error = std::move(loadFailures.front());
    loadFailures.pop_front();
    return error;
}

LocalAdNetwork::ScriptedShow LocalAdNetwork::NextShow() {
    if (showScript.empty()) return {};
    ScriptedShow show = std::move(showScript.front());
    showScript.pop_front();
    return show;
}

void LocalAdNetwork::LoadBanner(AdNetworkBannerSize /*size*/, int /*position*/) {
    // Settled at the call, not in the callback: a load asked for right after Init, before the
    // drain, reports NotStarted even though the network runs by the time the event is raised.
    std::optional<AdNetworkError> failure = initialized_ ? NextLoadFailure() : NotStarted();
    Post([this, failure] {
        if (failure) {
            events_.BannerLoadFailed.RaiseIsolated(kTag, *failure);
            return;
        }
        // A loaded banner shows without a call to DisplayBanner and earns one impression; hiding
        // and displaying it again reports no other.
        bannerLoaded_ = bannerShowing_ = true;
        events_.BannerLoaded.RaiseIsolated(kTag);
        PostImpression("banner", settings_.bannerRevenue, kDefaultBannerPlacement);
    });
}

void LocalAdNetwork::LoadInterstitial() {
    std::optional<AdNetworkError> failure = initialized_ ? NextLoadFailure() : NotStarted();
    // A scripted failure wins over a missing fill, and is used up even when interstitialFill is
    // off.
    if (!failure && !settings_.interstitialFill) failure = NoFill();
    Post([this, failure] {
        if (failure) {
            events_.InterstitialLoadFailed.RaiseIsolated(kTag, *failure);
            return;
        }
        interstitialLoaded_ = true;
        events_.InterstitialReady.RaiseIsolated(kTag);
    });
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placementName) { Show(Kind::RewardedVideo, placementName); }
void LocalAdNetwork::ShowInterstitial(const std::string& placementName) { Show(Kind::Interstitial, placementName); }
void LocalAdNetwork::ShowOfferwall(const std::string& placementName) { Show(Kind::Offerwall, placementName); }

void LocalAdNetwork::Show(Kind kind, const std::string& placementName) {
    bool* loaded = kind == Kind::RewardedVideo  ? &rewardedLoaded_
                   : kind == Kind::Interstitial ? &interstitialLoaded_
                                                : &offerwallLoaded_;
    // Refers to a member of events_ and not to a local, so the lambda below can hold it by
    // reference after Show has returned.
    AdNetworkEvents::Callback<const AdNetworkError&>& failed = kind == Kind::RewardedVideo ? events_.RewardedVideoShowFailed
                                                               : kind == Kind::Interstitial ? events_.InterstitialShowFailed
                                                                                            : events_.OfferwallShowFailed;
    std::optional<AdNetworkError> error;
    if (!initialized_)
        error = NotStarted();
    else if (!*loaded)
        error = NoFill();
    // A show that fails anyway takes nothing from the script: with one CloseEarly scripted and
    // nothing loaded, the call reports kNoFillCode and the entry waits for the next show that can
    // start.
    ScriptedShow scripted = error ? ScriptedShow{} : NextShow();
    // This failure returns before the flag is cleared, so the advert stays loaded for another try.
    if (scripted.outcome == ShowOutcome::FailToShow) error = scripted.error;
    if (error) {
        Post([&failed, error = *error] { failed.RaiseIsolated(kTag, error); });
        return;
    }
    // What was loaded is used up; rewarded videos and offerwalls load again after the show.
    *loaded = false;
    // The flag has dropped already while this event waits for the drain, so a second show of the
    // same kind in this frame gets NoFill.
    if (kind == Kind::RewardedVideo) Post([this] { events_.RewardedVideoAvailabilityChanged.RaiseIsolated(kTag, false); });
    if (kind == Kind::Offerwall) Post([this] { events_.OfferwallAvailabilityChanged.RaiseIsolated(kTag, false); });
    Play(kind, placementName, scripted.outcome).Forget();
}

// The placement name is taken by value because the coroutine outlives the call in Show, and a
// reference could dangle across the wait.
hm::tasks::Task<> LocalAdNetwork::Play(Kind kind, std::string placementName, ShowOutcome outcome) {
    const int showId = ++lastShowId_;
    const double seconds = kind == Kind::RewardedVideo  ? settings_.rewardedSeconds
                           : kind == Kind::Interstitial ? settings_.interstitialSeconds
                                                        : settings_.offerwallSeconds;
    ++openAdverts_;
    if (overlay_) overlay_->Open(showId, Facts(kind).overlayName, outcome == ShowOutcome::CloseEarly ? 0 : seconds);
    // Its destructor runs on each way out of the coroutine, cancellation included, so the overlay
    // is closed and the count lowered without repeating it at every return.
    struct CloseOnExit {
        LocalAdNetwork* network;
        int showId;
        ~CloseOnExit() {
            --network->openAdverts_;
            if (network->overlay_) network->overlay_->Close(showId);
        }
    } close{this, showId};

    Post([this, kind] {
        if (kind == Kind::RewardedVideo) events_.RewardedVideoOpened.RaiseIsolated(kTag);
        if (kind == Kind::Interstitial) events_.InterstitialOpened.RaiseIsolated(kTag);
        if (kind == Kind::Offerwall) events_.OfferwallOpened.RaiseIsolated(kTag);
    });
    // Reported as the advert opens, so a show that closes early earns its revenue too.
    PostImpression(Facts(kind).adUnit, Revenue(kind), placementName);
    if (outcome != ShowOutcome::CloseEarly) {
        try {
            // Disposing of adverts_ in the destructor makes this wait throw; the return then skips
            // the reward and closed events.
            co_await hm::tasks::DelayRealtime(seconds, adverts_.Lifetime());
        } catch (const hm::core::OperationCanceledException&) {
            co_return;  // the network is going away
        }
        if (kind == Kind::RewardedVideo) {
            AdNetworkPlacement placement{placementName, settings_.rewardName, settings_.rewardAmount};
            Post([this, placement] { events_.RewardedVideoRewarded.RaiseIsolated(kTag, placement); });
        }
        if (kind == Kind::Offerwall) {
            // The total runs over the network's life: with the default 10 credits, the second
            // completed offerwall reports credits 10 and totalCredits 20.
            totalCredits_ += settings_.offerwallCredits;
            std::map<std::string, std::string> credits{{"credits", std::to_string(settings_.offerwallCredits)},
                                                       {"totalCredits", std::to_string(totalCredits_)}};
            Post([this, credits] { events_.OfferwallCredited.RaiseIsolated(kTag, credits); });
        }
    }
    // Early closes come here too. The closed event is raised before the flag is set again, so its
    // handler still finds no advert available. Interstitials are not reloaded and need another
    // LoadInterstitial.
    Post([this, kind] {
        if (kind == Kind::RewardedVideo) {
            events_.RewardedVideoClosed.RaiseIsolated(kTag);
            if (settings_.rewardedFill) {
                rewardedLoaded_ = true;
                events_.RewardedVideoAvailabilityChanged.RaiseIsolated(kTag, true);
            }
        }
        if (kind == Kind::Interstitial) events_.InterstitialClosed.RaiseIsolated(kTag);
        if (kind == Kind::Offerwall) {
            events_.OfferwallClosed.RaiseIsolated(kTag);
            if (settings_.offerwallFill) {
                offerwallLoaded_ = true;
                events_.OfferwallAvailabilityChanged.RaiseIsolated(kTag, true);
            }
        }
    });
}

double LocalAdNetwork::Revenue(Kind kind) const {
    switch (kind) {
        case Kind::RewardedVideo: return settings_.rewardedRevenue;
        case Kind::Interstitial: return settings_.interstitialRevenue;
        case Kind::Offerwall: return settings_.offerwallRevenue;
    }
    return 0;
}

// The totals grow at the call and only the event is deferred. With default settings, a rewarded
// video and then an interstitial give local-1 with a lifetime revenue of 0.012 and local-2 with
// about 0.018.
void LocalAdNetwork::PostImpression(const char* adUnit, double revenue, const std::string& placementName) {
    ImpressionData data;
    data.auctionId = "local-" + std::to_string(++impressions_);
    data.adUnit = adUnit;
    data.country = "ZZ";
    data.placement = placementName;
    data.adNetwork = kNetworkName;
    data.instanceName = "Local";
    data.instanceId = "0";
    data.precision = "ESTIMATED";
    data.revenue = revenue;
    lifetimeRevenue_ += revenue;
    data.lifetimeRevenue = lifetimeRevenue_;
    nlohmann::ordered_json all{{"auctionId", data.auctionId},   {"adUnit", data.adUnit},
                               {"country", data.country},       {"placement", data.placement},
                               {"adNetwork", data.adNetwork},   {"instanceName", data.instanceName},
                               {"instanceId", data.instanceId}, {"revenue", revenue},
                               {"precision", data.precision},   {"lifetimeRevenue", lifetimeRevenue_}};
    data.allData = all.dump();
    // The lambda owns the data and listeners get a pointer into it, so one that needs it after its
    // handler returns must copy it.
    Post([this, data = std::move(data)] { events_.ImpressionSucceeded.RaiseIsolated(kTag, &data); });
}

}  // namespace hm::sdk

#pragma once
// The ad-mediation network as the publisher's mediator drives it: consent and child-directed
// metadata, the user id, the start with an app key, rewarded videos and offerwalls that load by
// themselves, interstitials and banners that are loaded on request, shows with or without a
// placement name, the pause notification, and the network's callbacks (`Events`).
//
// Implementations: `LocalAdNetwork` (adverts of this machine, shown on the advert overlay with a
// countdown, with scriptable failures) and `FakeAdNetwork` (tests: records every call, the test
// raises the callbacks). Callbacks come on the main thread, except impression reports, which
// a network may send from a thread of its own. Error texts are the network's.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/LockedSignal.h"

namespace hm::sdk {

enum class AdNetworkBannerSize { Banner, Large, Rectangle, Smart };

struct AdNetworkError {
    int code = 0;
    std::string description;
};

// A placement as the network configures it: its name and the reward it grants.
struct AdNetworkPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// One paid impression. Texts the network does not know are empty.
struct ImpressionData {
    std::string auctionId;
    std::string adUnit;  // "rewarded_video", "interstitial", "banner" or "offerwall"
    std::string country;
    std::string ab;
    std::string segmentName;
    std::string placement;
    std::string adNetwork;  // the network that served the advert
    std::string instanceName;
    std::string instanceId;
    std::optional<double> revenue;  // US dollars
    std::string precision;
    std::optional<double> lifetimeRevenue;  // US dollars
    std::string encryptedCPM;
    std::string allData;  // the whole report as JSON text
};

// The network's callbacks. Subscribing is safe from any thread.
struct AdNetworkEvents {
    template <typename... Args>
    using Callback = hm::core::LockedSignal<Args...>;

    Callback<> SdkInitializationCompleted;
    Callback<bool> RewardedVideoAvailabilityChanged;
    Callback<const AdNetworkError&> RewardedVideoShowFailed;
    Callback<> RewardedVideoOpened;
    Callback<const AdNetworkPlacement&> RewardedVideoClicked;
    Callback<> RewardedVideoClosed;
    Callback<const AdNetworkPlacement&> RewardedVideoRewarded;
    Callback<const AdNetworkError&> InterstitialLoadFailed;
    Callback<> InterstitialReady;
    Callback<const AdNetworkError&> InterstitialShowFailed;
    Callback<> InterstitialOpened;
    Callback<> InterstitialClicked;
    Callback<> InterstitialClosed;
    Callback<> BannerScreenPresented;
    Callback<> BannerLoaded;
    Callback<> BannerClicked;
    Callback<> BannerScreenDismissed;
    Callback<const AdNetworkError&> BannerLoadFailed;
    Callback<bool> OfferwallAvailabilityChanged;
    Callback<const AdNetworkError&> OfferwallShowFailed;
    Callback<> OfferwallOpened;
    Callback<> OfferwallClosed;
    // "credits" and "totalCredits" (and whatever else the network sends), as texts.
    Callback<const std::map<std::string, std::string>&> OfferwallCredited;
    Callback<const AdNetworkError&> OfferwallCreditsFailed;
    // Null when the network had no data for the impression. May come from any thread.
    Callback<const ImpressionData*> ImpressionSucceeded;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual AdNetworkEvents& Events() = 0;

    // Rewards are granted by the client's callback rather than by a server call.
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    // Personalised adverts allowed.
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    // Starts the network; `SdkInitializationCompleted` follows.
    virtual void Init(const std::string& appKey) = 0;
    // The SDK's diagnostic of its own set-up, written to the log.
    virtual void ValidateIntegration() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsOfferwallAvailable() const = 0;

    // `position`: 1 top, 2 bottom, 3 custom.
    virtual void LoadBanner(AdNetworkBannerSize size, int position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;

    virtual void ShowRewardedVideo() = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;
    virtual void ShowOfferwall() = 0;
    virtual void ShowOfferwall(const std::string& placementName) = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

// Where a local advert is on screen: the game's UI shows a full-screen overlay with a countdown
// (headless too); without one an advert only waits.
class IAdvertOverlay {
public:
    virtual ~IAdvertOverlay() = default;
    // An advert of `adType` starts and will last `seconds` of real time; `showId` tells
    // overlapping adverts apart.
    virtual void Open(int showId, std::string_view adType, double seconds) = 0;
    // The advert with `showId` has ended (also when its wait was cut short).
    virtual void Close(int showId) = 0;
};

}  // namespace hm::sdk

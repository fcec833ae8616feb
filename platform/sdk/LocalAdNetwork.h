#pragma once
// The ad network of a desktop or headless run: adverts of this machine. A show puts the advert
// on the overlay for a fixed real time (2 s for a rewarded video or an offerwall, 1 s for an
// interstitial), then grants its reward and closes; every opened advert reports a paid
// impression. Rewarded videos load by themselves once the network has started and again after
// each show; interstitials and banners load when asked. A test scripts what the next shows and
// loads do instead (`showScript`, `loadFailures`).
//
//   LocalAdNetwork network(&overlay, hm::tasks::Scheduler::MainThread());
//   network.Init("app-key");          // SdkInitializationCompleted at the next drain
//   network.ShowRewardedVideo("main_menu");
//
// Callbacks are posted to `callbacks` and run when the main thread drains it (the scheduler's
// queue in the game: at the next frame's update), so none runs inside the call that caused it;
// the state that queries read changes as its callback runs. The waits are real time
// (`DelayRealtime`), so they run while game time stands still. Destroying the network ends its
// adverts (their overlays close) and drops callbacks not yet run. Main thread only.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/reactive/Lifetime.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/tasks/Task.h"

namespace hm::sdk {

class LocalAdNetwork final : public IAdNetwork {
public:
    static constexpr const char* kNetworkName = "hollowmere_local";
    static constexpr int kNotStartedCode = 508;
    static constexpr int kNoFillCode = 509;

    struct Settings {
        double rewardedSeconds = 2.0;      // real time
        double interstitialSeconds = 1.0;  // real time
        double offerwallSeconds = 2.0;     // real time
        bool rewardedFill = true;
        bool interstitialFill = true;
        bool offerwallFill = false;
        int offerwallCredits = 10;  // per completed offerwall
        // What one impression earns, in US dollars.
        double rewardedRevenue = 0.012;
        double interstitialRevenue = 0.006;
        double bannerRevenue = 0.0004;
        double offerwallRevenue = 0.02;
        std::string rewardName = "Reward";
        int rewardAmount = 1;
    };

    // What a show does instead of running to its end.
    enum class ShowOutcome {
        Complete,    // opens, runs its time, rewards (rewarded video, offerwall) and closes
        FailToShow,  // reports `error` as a show failure; nothing opens
        CloseEarly,  // opens and closes at once: the player skipped it, no reward
    };
    struct ScriptedShow {
        ShowOutcome outcome = ShowOutcome::Complete;
        AdNetworkError error{};  // with FailToShow
    };

    // `overlay` (not owned, may be null) and `callbacks` must outlive the network.
    LocalAdNetwork(IAdvertOverlay* overlay, MainThreadQueue& callbacks);
    LocalAdNetwork(IAdvertOverlay* overlay, MainThreadQueue& callbacks, Settings settings);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // The next shows take these, in order; once used up, shows complete.
    std::deque<ScriptedShow> showScript;
    // The next interstitial or banner loads fail with these, in order.
    std::deque<AdNetworkError> loadFailures;

    Settings& MutableSettings() { return settings_; }
    bool Initialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    std::optional<bool> Consent() const { return consent_; }
    const std::map<std::string, std::string>& MetaData() const { return metaData_; }
    const std::string& UserId() const { return userId_; }
    bool Paused() const { return paused_; }
    bool BannerShowing() const { return bannerShowing_; }
    // Adverts on screen now.
    int OpenAdverts() const { return openAdverts_; }

    AdNetworkEvents& Events() override { return events_; }
    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    void SetConsent(bool consent) override { consent_ = consent; }
    void SetMetaData(const std::string& key, const std::string& value) override { metaData_[key] = value; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void ShouldTrackNetworkState(bool track) override { trackNetworkState_ = track; }
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;

    bool IsRewardedVideoAvailable() const override { return initialized_ && rewardedLoaded_; }
    bool IsInterstitialReady() const override { return initialized_ && interstitialLoaded_; }
    bool IsOfferwallAvailable() const override { return initialized_ && offerwallLoaded_; }

    void LoadBanner(AdNetworkBannerSize size, int position) override;
    void DisplayBanner() override { bannerShowing_ = bannerLoaded_; }
    void HideBanner() override { bannerShowing_ = false; }
    void DestroyBanner() override { bannerShowing_ = bannerLoaded_ = false; }
    void LoadInterstitial() override;

    void ShowRewardedVideo() override { ShowRewardedVideo(kDefaultRewardedPlacement); }
    void ShowRewardedVideo(const std::string& placementName) override;
    void ShowInterstitial() override { ShowInterstitial(kDefaultInterstitialPlacement); }
    void ShowInterstitial(const std::string& placementName) override;
    void ShowOfferwall() override { ShowOfferwall(kDefaultOfferwallPlacement); }
    void ShowOfferwall(const std::string& placementName) override;

    void OnApplicationPause(bool paused) override { paused_ = paused; }

private:
    static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";
    static constexpr const char* kDefaultInterstitialPlacement = "DefaultInterstitial";
    static constexpr const char* kDefaultOfferwallPlacement = "DefaultOfferwall";
    static constexpr const char* kDefaultBannerPlacement = "DefaultBanner";

    enum class Kind { RewardedVideo, Interstitial, Offerwall };
    struct KindFacts;
    static const KindFacts& Facts(Kind kind);

    void Show(Kind kind, const std::string& placementName);
    hm::tasks::Task<> Play(Kind kind, std::string placementName, ShowOutcome outcome);
    // Runs `callback` at the next drain, unless the network is gone by then.
    void Post(std::function<void()> callback);
    double Revenue(Kind kind) const;
    void PostImpression(const char* adUnit, double revenue, const std::string& placementName);
    std::optional<AdNetworkError> NextLoadFailure();
    ScriptedShow NextShow();

    IAdvertOverlay* overlay_;
    MainThreadQueue& callbacks_;
    Settings settings_;
    AdNetworkEvents events_;
    std::shared_ptr<LocalAdNetwork*> alive_;
    hm::reactive::LifetimeController adverts_;

    bool initialized_ = false;
    bool initializing_ = false;
    bool clientSideCallbacks_ = false;
    bool trackNetworkState_ = false;
    bool paused_ = false;
    std::optional<bool> consent_;
    std::map<std::string, std::string> metaData_;
    std::string userId_;
    std::string appKey_;
    bool rewardedLoaded_ = false;
    bool interstitialLoaded_ = false;
    bool offerwallLoaded_ = false;
    bool bannerLoaded_ = false;
    bool bannerShowing_ = false;
    int lastShowId_ = 0;
    int openAdverts_ = 0;
    int impressions_ = 0;
    int totalCredits_ = 0;
    double lifetimeRevenue_ = 0;  // US dollars
};

}  // namespace hm::sdk

#pragma once
// The one way the game shows adverts. Around its provider it adds the two real-video switches
// (off: every request of that type completes at once with "ADS_DISABLED"), the start and done
// events, the pause of game time while an advert is on screen, and isolation of every handler.
//
//   Advertisement& ads = SingletonScriptableModule<AdvertisingModule>::Instance().Advertisement();
//   AdResultPtr result = co_await ads.ShowRewarded("time_over");
//
// Order of a show: the start event (game time still runs, so a handler may act on live state,
// and a save it requests is written at once), then game time stops, the provider shows, game
// time runs again, then the done events. Overlapping shows keep time stopped until the last one
// ends, then restore the scale from before the first. A provider whose show fails passes its
// exception to the caller after time runs again, and no done event is raised.
//
// Handlers that throw are logged; the other handlers of that raise still run. A `RewardedDone`
// handler that throws suppresses `AfterRewardedRequest` for that advert.
//
// The facade checks no readiness and serialises nothing: the provider answers overlapping
// requests. Main thread only (event subscription from any thread).

#include <cstdint>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/tasks/Task.h"
#include "services/advertising/AdResult.h"
#include "services/advertising/AdvertEvent.h"
#include "services/advertising/IAdvertisingProvider.h"
#include "services/advertising/ITimeScale.h"

namespace Brindlewick::Modules::Advertising {

class Advertisement {
public:
    using PlacementEvent = AdvertEvent<const std::string&>;
    using ResultEvent = AdvertEvent<const std::string&, const AdResultPtr&>;

    // The provider, the switches, the counter and the time scale must outlive the facade.
    Advertisement(IAdvertisingProvider& provider, Skerrow::Globals::GlobalVariableBool& interstitialRealVideo,
                  Skerrow::Globals::GlobalVariableBool& rewardedRealVideo,
                  Skerrow::Globals::GlobalVariableInt& rewardedAdCount, ITimeScale& timeScale);
    Advertisement(const Advertisement&) = delete;
    Advertisement& operator=(const Advertisement&) = delete;

    // These four pass a provider's exception to the caller.
    void Initialize();
    bool IsRewardedAvailable();
    void ShowBanner();
    void HideBanner();

    hm::tasks::Task<AdResultPtr> ShowRewarded(std::string placement);
    hm::tasks::Task<AdResultPtr> ShowInterstitial(std::string placement);

    // A provider's exception is logged and swallowed.
    void CacheInterstitial();
    void DisableInterstitialsForever();

    PlacementEvent& RewardedStarted() { return rewardedStarted_; }
    ResultEvent& RewardedDone() { return rewardedDone_; }
    PlacementEvent& InterstitialStarted() { return interstitialStarted_; }
    ResultEvent& InterstitialDone() { return interstitialDone_; }
    // Every rewarded request once answered, also one completed through the switch.
    ResultEvent& AfterRewardedRequest() { return afterRewardedRequest_; }

    IAdvertisingProvider& Provider() const { return provider_; }
    // Adverts on screen now (overlapping shows count each).
    int RunningAdverts() const { return runningAdverts_; }

private:
    // Stops game time for one show; the first open and the last close decide the scale.
    class PauseScope {
    public:
        explicit PauseScope(Advertisement& owner);
        ~PauseScope() { Close(); }
        PauseScope(const PauseScope&) = delete;
        PauseScope& operator=(const PauseScope&) = delete;
        void Close();

    private:
        Advertisement* owner_;
    };

    void BeforeShow();

    IAdvertisingProvider& provider_;
    Skerrow::Globals::GlobalVariableBool& interstitialRealVideo_;
    Skerrow::Globals::GlobalVariableBool& rewardedRealVideo_;
    Skerrow::Globals::GlobalVariableInt& rewardedAdCount_;
    ITimeScale& timeScale_;
    int runningAdverts_ = 0;
    float scaleBeforeAdverts_ = 1.0f;

    PlacementEvent rewardedStarted_;
    ResultEvent rewardedDone_;
    PlacementEvent interstitialStarted_;
    ResultEvent interstitialDone_;
    ResultEvent afterRewardedRequest_;
};

}  // namespace Brindlewick::Modules::Advertising

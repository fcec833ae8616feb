/*
 * Runs an advert network that plays its adverts on an overlay inside the process. The fixture
 * subscribes to the network's events and writes each one into heard as a line of text, while the
 * overlay keeps its own list of calls; the tests compare these lists. Nothing happens on its own:
 * Step first drains the queued callbacks and then moves the scheduler on by a quarter of a second.
 * Init has to come before a show can succeed.
 */
#include "platform/sdk/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tasks/Scheduler.h"

namespace hm::sdk {
namespace {

using Names = std::vector<std::string>;

// Keeps overlay calls as text so that order, ids and arguments are compared in one go. The seconds
// are cut to a whole number, so 2.0 reads as "2".
class RecordingOverlay final : public IAdvertOverlay {
public:
    void Open(int showId, std::string_view adType, double seconds) override {
        calls.push_back("Open " + std::to_string(showId) + " " + std::string(adType) + " " + std::to_string(int(seconds)));
    }
    void Close(int showId) override { calls.push_back("Close " + std::to_string(showId)); }
    Names calls;
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // A quarter is exact in binary, so adding it up frame by frame gives no rounding error: eight
    // frames are exactly two seconds.
    static constexpr float kFrame = 0.25f;  // seconds

    LocalAdNetworkTest() {
        AdNetworkEvents& events = network.Events();
        events.SdkInitializationCompleted.Subscribe([this] { heard.push_back("Initialized"); });
        events.RewardedVideoAvailabilityChanged.Subscribe(
            [this](bool available) { heard.push_back(std::string("RewardedAvailable ") + (available ? "true" : "false")); });
        events.RewardedVideoOpened.Subscribe([this] { heard.push_back("RewardedOpened"); });
        events.RewardedVideoRewarded.Subscribe([this](const AdNetworkPlacement& p) {
            heard.push_back("Rewarded " + p.name + " " + p.rewardName + " " + std::to_string(p.rewardAmount));
        });
        events.RewardedVideoClosed.Subscribe([this] { heard.push_back("RewardedClosed"); });
        events.RewardedVideoShowFailed.Subscribe(
            [this](const AdNetworkError& e) { heard.push_back("RewardedShowFailed " + std::to_string(e.code)); });
        events.InterstitialReady.Subscribe([this] { heard.push_back("InterstitialReady"); });
        events.InterstitialLoadFailed.Subscribe(
            [this](const AdNetworkError& e) { heard.push_back("InterstitialLoadFailed " + e.description); });
        events.ImpressionSucceeded.Subscribe([this](const ImpressionData* data) {
            // A missing revenue would show as -1. std::to_string prints six decimals, which is why
            // the test expects 0.012000.
            heard.push_back("Impression " + data->adUnit + " " + std::to_string(data->lifetimeRevenue.value_or(-1)));
        });
    }
    // The scheduler is shared by the whole process, so waits left by one test would run in the
    // next. This body runs before the members are destroyed, while whatever those waits use still
    // exists.
    ~LocalAdNetworkTest() override { hm::tasks::Scheduler::ResetForTests(); }

    // One frame: the callbacks queued so far run, then the waits move on.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Because the drain comes before the update, a callback queued by a wait that ends in
            // this frame is heard only in the next Step.
            callbacks.Drain();
            ++frame.frameCount;
            frame.unscaledDeltaTime = kFrame;
            frame.unscaledTime += kFrame;
            hm::tasks::Scheduler::Update(frame);
        }
    }
    // Hands over the lines and leaves heard empty, so each check sees just what came since the
    // last Take.
    Names Take() { return std::exchange(heard, {}); }

    // The overlay and the queue are declared before the network built on them, so they are also
    // destroyed after it.
    RecordingOverlay overlay;
    MainThreadQueue callbacks;
    LocalAdNetwork network{&overlay, callbacks};
    hm::tasks::FrameTime frame;
    Names heard;
};

TEST_F(LocalAdNetworkTest, ARewardedVideoRunsOnTheOverlayForItsTimeThenRewardsAndLoadsAgain) {
    network.ShowRewardedVideo("revive");
    Step();
    EXPECT_EQ(Take(), (Names{"RewardedShowFailed 508"})) << "not started";

    network.Init("app-key");
    EXPECT_TRUE(Take().empty()) << "callbacks come at the next drain, never inside the call";
    Step();
    EXPECT_EQ(Take(), (Names{"Initialized", "RewardedAvailable true"}));
    EXPECT_TRUE(network.IsRewardedVideoAvailable());

    // The overlay opens and the availability drops inside this call, while the matching events
    // wait for the next drain.
    network.ShowRewardedVideo("revive");
    EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "used up";
    EXPECT_EQ(overlay.calls, (Names{"Open 1 Rewarded 2"}));
    Step();
    EXPECT_EQ(Take(), (Names{"RewardedAvailable false", "RewardedOpened", "Impression rewarded_video 0.012000"}));
    // Eight frames of 0.25 s cover the two seconds given to Open. The Step after them drains what
    // was queued when the time ran out.
    Step(8);  // two seconds of real time
    Step();
    EXPECT_EQ(Take(), (Names{"Rewarded revive Reward 1", "RewardedClosed", "RewardedAvailable true"}));
    EXPECT_EQ(overlay.calls, (Names{"Open 1 Rewarded 2", "Close 1"}));
    EXPECT_EQ(network.OpenAdverts(), 0);
}

TEST_F(LocalAdNetworkTest, ScriptedShowsAndLoadsFailOrCloseEarly) {
    network.Init("app-key");
    Step();
    Take();
    // Each show takes the next entry: the first fails with the code given here, the second opens
    // and closes without a reward.
    network.showScript = {{.outcome = LocalAdNetwork::ShowOutcome::FailToShow, .error = {520, "Broken"}},
                          {.outcome = LocalAdNetwork::ShowOutcome::CloseEarly}};
    network.ShowRewardedVideo();
    Step();
    EXPECT_EQ(Take(), (Names{"RewardedShowFailed 520"}));
    EXPECT_TRUE(network.IsRewardedVideoAvailable()) << "a failed show uses nothing up";
    network.ShowRewardedVideo();
    // Two frames are half a second, well short of the full two, so the close must come from the
    // script.
    Step(2);
    const Names skipped = Take();
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), "RewardedClosed"), 1);
    // The trailing space matters: it matches the reward line but not RewardedOpened,
    // RewardedClosed or RewardedAvailable.
    EXPECT_EQ(std::count_if(skipped.begin(), skipped.end(), [](const std::string& s) { return s.starts_with("Rewarded "); }), 0)
        << "no reward for a skipped advert";

    // One failure for two loads: the first uses it up and the second, with the list empty,
    // succeeds.
    network.loadFailures = {{509, "No fill"}};
    network.LoadInterstitial();
    network.LoadInterstitial();
    Step();
    EXPECT_EQ(Take(), (Names{"InterstitialLoadFailed No fill", "InterstitialReady"}));
    EXPECT_TRUE(network.IsInterstitialReady());
}

TEST_F(LocalAdNetworkTest, GoingAwayClosesTheOverlayAndDropsCallbacks) {
    {
        LocalAdNetwork shortLived{&overlay, callbacks};
        shortLived.Init("app-key");
        callbacks.Drain();
        shortLived.ShowInterstitial();  // nothing loaded
        shortLived.ShowRewardedVideo();
    }
    // No frame has passed, so Close comes from the network's destructor. The interstitial that was
    // not loaded opened nothing and used no id, so the rewarded video is number 1.
    EXPECT_EQ(overlay.calls, (Names{"Open 1 Rewarded 2", "Close 1"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "the callbacks of a network that is gone never run";
}

}  // namespace
}  // namespace hm::sdk

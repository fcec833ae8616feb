#include "ui/app/DummyAdvertOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "services/advertising/AdType.h"
#include "services/advertising/providers/DummyAdvertisingProvider.h"
#include "tests/ui/app/GameBelow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Advertising::AdType;
using Brindlewick::Modules::Advertising::Providers::DummyAdvertisingProvider;

constexpr const char* kView = DummyAdvertOverlay::kTemplateName;

class DummyAdvertOverlayTest : public ::testing::Test {
protected:
    ~DummyAdvertOverlayTest() override {
        hm::tasks::Scheduler::ResetForTests();
        DummyAdvertisingProvider::SetScreenOverlay(nullptr);
        hm::reactive::ResetForTests();
    }

    std::string Countdown() const { return screen.Text(kView, "advertCountdown"); }
    size_t OverlaysShown() const {
        size_t count = 0;
        for (const auto& view : screen.Views()) count += view.shown && view.templateName == kView;
        return count;
    }

    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::ViewPanel& overlays = ui.AddPanel();
    hm::ui::RecordingBackend screen{ui};
    DummyAdvertOverlay overlay{ui, overlays, views.Get(kView)};
};

TEST_F(DummyAdvertOverlayTest, CountsDownWholeSecondsOfUiTimeUntilClosed) {
    EXPECT_FALSE(screen.Shows(kView));
    overlay.Open(1, AdType::REWARDED, 2.0);
    ASSERT_TRUE(screen.Shows(kView)) << screen.Dump();
    EXPECT_EQ(screen.Text(kView, "advertHeading"), "Advert");
    EXPECT_EQ(Countdown(), "Test advert \u2014 closes in 2");

    // Seconds of the UI's own clock; what is left is rounded up.
    const struct {
        float step;
        const char* shown;
    } steps[] = {{0.5f, "2"}, {0.5f, "1"}, {0.75f, "1"}, {0.25f, "0"}, {1.0f, "0"}};
    for (const auto& step : steps) {
        ui.Frame(step.step);
        EXPECT_EQ(Countdown(), std::string("Test advert \u2014 closes in ") + step.shown);
    }
    // The countdown running out does not end the advert: its provider does.
    EXPECT_TRUE(overlay.IsShown());
    overlay.Close(1);
    EXPECT_FALSE(screen.Shows(kView));
    EXPECT_FALSE(overlay.IsShown());

    // The next advert starts from its own length.
    overlay.Open(2, AdType::INTERSTITIAL, 1.0);
    EXPECT_EQ(Countdown(), "Test advert \u2014 closes in 1");
}

TEST_F(DummyAdvertOverlayTest, OverlappingShowsShareOneOverlayUpUntilTheLastCloses) {
    overlay.Open(1, AdType::REWARDED, 2.0);
    ui.Frame(1.5f);
    overlay.Open(2, AdType::INTERSTITIAL, 1.0);
    ui.Frame(0.0f);
    EXPECT_EQ(OverlaysShown(), 1u);
    EXPECT_EQ(overlay.OpenShows(), 2u);
    EXPECT_EQ(Countdown(), "Test advert \u2014 closes in 1");  // 0.5 s and 1 s left: the longer one

    overlay.Close(7);  // not open: nothing changes
    overlay.Close(2);
    ui.Frame(0.0f);
    EXPECT_EQ(OverlaysShown(), 1u);
    EXPECT_EQ(Countdown(), "Test advert \u2014 closes in 1");  // show 1's half second
    overlay.Close(1);
    EXPECT_EQ(OverlaysShown(), 0u);
    EXPECT_EQ(ui.ActiveViewCount(), 0u);
}

// The dummy's real-time wait and the overlay's countdown on one clock: the advert is on screen
// exactly as long as the provider waits, also while game time stands still.
TEST_F(DummyAdvertOverlayTest, TheDummyProviderShowsItsAdvertThroughTheScreenOverlay) {
    hm::core::ScopedLogCapture log;
    DummyAdvertisingProvider::SetScreenOverlay(&overlay);
    DummyAdvertisingProvider dummy("Dummy", {});
    hm::tasks::FrameTime frame;
    const auto step = [&](float seconds) {
        frame.frameCount += 1;
        frame.unscaledDeltaTime = seconds;
        frame.unscaledTime += seconds;  // game time stays at 0
        hm::tasks::Scheduler::Update(frame);
        ui.Frame(seconds);
    };

    hm::tasks::Task<AdResultPtr> show = dummy.ShowRewarded("menu");
    std::vector<std::string> shown;
    while (!show.IsCompleted() && shown.size() < 20) {
        shown.push_back(screen.Shows(kView) ? Countdown().substr(Countdown().size() - 1) : "-");
        step(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "2", "1", "1"}));
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(show.Result()->ToString(), "Completed(dummy_ad_network)");
    EXPECT_FALSE(screen.Shows(kView));
}

// Covering is decided by what is drawn: taps on the dark panel never reach the game below it.
TEST_F(DummyAdvertOverlayTest, CoversTheWholeScreenAndTakesItsTaps) {
    int taps = 0;
    hm::reactive::LifetimeController game;
    ui.Panel().RunApp(std::make_shared<Testing::GameBelow>(taps), game.Lifetime());
    Testing::ImGuiTaps input(ui);
    const ImVec2 corners[] = {{2, 2}, {Testing::ImGuiTaps::kWidth - 2, Testing::ImGuiTaps::kHeight - 2},
                              {Testing::ImGuiTaps::kWidth / 2, Testing::ImGuiTaps::kHeight / 2}};

    overlay.Open(1, AdType::REWARDED, 2.0);
    for (const ImVec2& at : corners) input.Tap(at);
    EXPECT_EQ(taps, 0);
    const auto view = screen.FindView(kView);
    ASSERT_TRUE(view.has_value());
    const hm::ui::RecordedNode* root = view->Node("advertOverlay");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rect.width, hm::ui::kReferenceWidth);
    EXPECT_EQ(root->rect.height, hm::ui::kReferenceHeight);

    overlay.Close(1);
    input.Tap(corners[0]);
    EXPECT_EQ(taps, 1);
}

TEST_F(DummyAdvertOverlayTest, DestroyingItTakesTheOverlayOffTheScreen) {
    auto own = std::make_unique<DummyAdvertOverlay>(ui, overlays, views.Get(kView));
    own->Open(1, AdType::REWARDED, 2.0);
    ASSERT_TRUE(screen.Shows(kView));
    own.reset();
    ui.Frame(1.0f);  // no tick reaches the gone overlay
    EXPECT_FALSE(screen.Shows(kView));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

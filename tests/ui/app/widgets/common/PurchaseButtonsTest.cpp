/*
 * Checks two buttons through what they draw and what their taps do: one priced in gems, the other
 * counting down to an end time. The fixture registers a state factory for each widget, mounts the
 * widget with a small inline template, and reads the resulting nodes back from a recording
 * backend. Changes to the gem amount or the clock reach the screen when a frame runs, so each
 * change is followed by frames before the next check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "ui/app/widgets/common/PurchaseButtonViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Common {
namespace {

using hm::core::DateTime;
using Views::Common::BreakButtonView;
using Views::Common::BreakParts;
using Views::Common::HardCurrencyButtonView;

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// Each part is cut toward zero and carries the sign of the whole. For example, -(day + 61) is
// -86461 seconds and splits into -1 day, 0 hours, -1 minute and -1 second.
TEST(BreakParts, AreTheSignedPartsOfTheTimeLeft) {
    struct Case {
        long long secondsLeft;
        BreakParts parts;
    };
    const long long day = 24 * 3600;
    for (const Case& c : {Case{day + 2 * 3600 + 3 * 60 + 4, {1, 2, 3, 4}}, Case{25 * 3600, {1, 1, 0, 0}},
                          Case{-5, {0, 0, 0, -5}}, Case{-(day + 61), {-1, 0, -1, -1}}, Case{0, {0, 0, 0, 0}}}) {
        const DateTime now = DateTime::FromParts(2026, 12, 27, 10, 0, 0);
        const DateTime end(now.Ticks() + c.secondsLeft * DateTime::TicksPerSecond);
        const BreakParts parts = BreakParts::Between(now, end);
        EXPECT_EQ(parts.days, c.parts.days) << c.secondsLeft;
        EXPECT_EQ(parts.hours, c.parts.hours) << c.secondsLeft;
        EXPECT_EQ(parts.minutes, c.parts.minutes) << c.secondsLeft;
        EXPECT_EQ(parts.seconds, c.parts.seconds) << c.secondsLeft;
    }
}

// The buttons mounted with templates of their own, the gems over a variable of the test.
class PurchaseButtonsTest : public ECS::Code::testing::ModelTest {
protected:
    // The gems kit exists before the factories are registered, because the gem button's factory
    // reads gems->Model() when a widget is mounted.
    void SetUp() override {
        ModelTest::SetUp();
        hm::ui::StateProvider::Reset();
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant);
        hm::ui::StateProvider::Register<HardCurrencyButtonWidget>(
            [this] { return std::make_unique<HardCurrencyButtonState>(gems->Model()); });
        hm::ui::StateProvider::Register<BreakButtonWidget>([] { return std::make_unique<BreakButtonState>(); });
    }
    // Unmounting comes first and gets a frame while the gems model and the factories still exist.
    // Dropping the model earlier would leave a mounted button state holding it.
    void TearDown() override {
        app.Dispose();
        ui.Frame(kFrame);
        hm::ui::StateProvider::Reset();
        gems.reset();
        ModelTest::TearDown();
        hm::reactive::ResetForTests();
    }
    void Show(hm::ui::WidgetPtr widget) {
        ui.Panel().RunApp(std::move(widget), app.Lifetime());
        ui.Frame(kFrame);
    }
    // The template must already be mounted, since the found view is dereferenced unchecked.
    bool Shown(const char* templateName, const char* node) const {
        return screen.FindView(templateName)->Node(node)->shown;
    }

    // Both buttons show the same price but have different names, so a test can click the one in
    // the root it expects.
    hm::ui::ViewTemplatePtr gemsView = hm::ui::ViewTemplate::Parse("GemsButton", R"({"root": {
        "type": "panel", "name": "gemsButton", "variables": {"price": "", "price_currency": "", "price_currency_amount": ""},
        "styles": [{"name": "style", "target": "gemsButton", "property": "color", "names": ["Default"], "values": ["#000000FF"]}],
        "children": [{"type": "panel", "name": "buttons", "children": [
            {"type": "panel", "name": "availableRoot", "children": [{"type": "button", "name": "buy", "text": "{price}"}]},
            {"type": "panel", "name": "unavailableRoot", "children": [{"type": "button", "name": "short", "text": "{price}"}]}]}]}})");
    // The bars put the four parts into one string, so one comparison covers them and their signs.
    hm::ui::ViewTemplatePtr breakView = hm::ui::ViewTemplate::Parse("BreakButton", R"({"root": {
        "type": "panel", "name": "breakButton", "variables": {"break_d": "", "break_h": "", "break_m": "", "break_s": ""},
        "styles": [{"name": "style", "target": "breakButton", "property": "color", "names": ["Default"], "values": ["#000000FF"]}],
        "children": [{"type": "panel", "name": "buttons", "children": [
            {"type": "button", "name": "wait", "text": "{break_d}|{break_h}|{break_m}|{break_s}"}]}]}})");

    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = ""}};
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    // The backend is built on the runtime, so the runtime must be declared first.
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

TEST_F(PurchaseButtonsTest, AGemPriceCoveredExactlyIsAvailableAndAShortOneStillReportsItsTap) {
    int taps = 0;
    gemsAmount.SetValue(30);
    Show(std::make_shared<HardCurrencyButtonWidget>("Gems", 30, [&] { ++taps; },
                                                    hm::ui::ViewReference::Of<HardCurrencyButtonView>(gemsView)));
    EXPECT_TRUE(Shown("GemsButton", "availableRoot"));
    EXPECT_FALSE(Shown("GemsButton", "unavailableRoot"));
    EXPECT_EQ(screen.Text("GemsButton", "buy"), "30");
    EXPECT_TRUE(screen.Click("buy"));
    EXPECT_EQ(taps, 1);

    // One gem below the price of 30 flips the roots without mounting the button again.
    gemsAmount.SetValue(29);
    ui.Frame(kFrame);
    EXPECT_FALSE(Shown("GemsButton", "availableRoot"));
    EXPECT_TRUE(Shown("GemsButton", "unavailableRoot"));
    EXPECT_TRUE(screen.Click("short")) << "availability never disables the button";
    EXPECT_TRUE(screen.Click("short")) << "nor are taps throttled";
    EXPECT_EQ(taps, 3);
}

TEST_F(PurchaseButtonsTest, TheBreakCountdownSamplesTheLocalClockOnceASecondOfRealTime) {
    hm::core::ManualClock clock(0.0, std::chrono::sys_days{std::chrono::year{2026} / 12 / 27});
    // The manual clock must be in place before DateTime::Now() is read for the end time, or the 25
    // hours would count from the real date.
    hm::core::ScopedClocks clocks(clock);
    const DateTime end(DateTime::Now().Ticks() + 25LL * 3600 * DateTime::TicksPerSecond);
    Show(std::make_shared<BreakButtonWidget>(end, nullptr, hm::ui::ViewReference::Of<BreakButtonView>(breakView)));
    EXPECT_EQ(screen.Text("BreakButton", "wait"), "1|1|0|0");

    // The clock jumps to 5 seconds past the end, while the sampling interval runs on frame time.
    // After 30 frames about 0.5 s has passed and the old text stays; 31 more make about 1.02 s,
    // just over the second.
    clock.SetUtc(clock.UtcNow() + std::chrono::seconds(25 * 3600 + 5));
    for (int i = 0; i < 30; ++i) ui.Frame(kFrame);  // half a second: no new sample yet
    EXPECT_EQ(screen.Text("BreakButton", "wait"), "1|1|0|0");
    for (int i = 0; i < 31; ++i) ui.Frame(kFrame);
    EXPECT_EQ(screen.Text("BreakButton", "wait"), "0|0|0|-5") << "past the end the parts turn negative";
    EXPECT_TRUE(screen.Click("wait")) << "a button without an action shows and ignores taps";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets::Common

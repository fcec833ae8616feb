/*
 * Runs the currency counters, the currency panel, the gems counter and the bottom menu tab over
 * balances made in code, and reads what they show from a recording screen. A test shows a widget
 * through the UI panel, changes a model or a variable, steps frames of 1/60 s and then reads
 * texts, slider values and node flags. Changes reach the screen in a frame, so each check of a
 * changed balance follows at least one. The widget states refer to the models, so set-up builds
 * the models first and tear-down takes the widgets off before the gems model goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/economy/CurrencyModel.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/economy/GemsKit.h"
#include "ui/app/widgets/CurrencyStates.h"
#include "ui/app/widgets/CurrencyViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Skerrow::Numeric::BigDouble;
using Views::CurrencyView;

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// The counters over currency rows made in code, with the game's templates and the states
// registered as their modules register them.
class CurrencyWidgetsTest : public ECS::Code::testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The provider is shared by all tests and the factories below capture this fixture, so it
        // is emptied both here and in TearDown.
        hm::ui::StateProvider::Reset();
        // After the name come the amount, whether there is a limit, and the limit: Bones starts at
        // 10 of 100, and Blood has 5 with no limit.
        auto energy = Currency("Energy", 40, true, 50, 0, "Energy");
        auto blood = Currency("Blood", 5, false, 0, 0, "Blood");
        auto hidden = Currency("Souls", 7, true, 10, 0, "Souls");
        hidden.baseVisible = false;
        auto brains = Currency("Brains", 0, true, 200, 0, "Brains");
        auto bones = Currency("Bones", 10, true, 100, 0, "Bones");
        currencies = &BuildCurrencies({energy, blood, hidden, brains, bones});
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant);
        gemsAmount.SetValue(25);

        // Every counter state gets both templates and picks one by whether its currency has a
        // limit.
        const auto limited = hm::ui::ViewReference::Of<CurrencyView>(views.Get(CurrencyView::kLimitedTemplate));
        const auto unlimited = hm::ui::ViewReference::Of<CurrencyView>(views.Get(CurrencyView::kUnlimitedTemplate));
        hm::ui::StateProvider::Register<CurrencyWidget>(
            [this, limited, unlimited] { return std::make_unique<CurrencyState>(limited, unlimited, *currencies); });
        hm::ui::StateProvider::Register<CurrencyPanelWidget>([this] { return std::make_unique<CurrencyPanelState>(*currencies); });
        const auto hard = hm::ui::ViewReference::Of<Views::HardCurrencyView>(views.Get(Views::HardCurrencyView::kTemplateName));
        hm::ui::StateProvider::Register<HardCurrencyWidget>(
            [this, hard] { return std::make_unique<HardCurrencyState>(hard, gems->Model()); });
        const auto tab = hm::ui::ViewReference::Of<Views::BottomMenuTabView>(views.Get(Views::BottomMenuTabView::kTemplateName));
        hm::ui::StateProvider::Register<BottomMenuTabWidget>([tab] { return std::make_unique<BottomMenuTabState>(tab); });
    }
    // The order matters. Disposing `app` and running a frame removes the shown widgets, the reset
    // drops the factories that capture this fixture, and only then may the gems model that the
    // gems counter refers to be destroyed.
    void TearDown() override {
        app.Dispose();
        Frame();
        hm::ui::StateProvider::Reset();
        gems.reset();
        EconomyTest::TearDown();
        hm::reactive::ResetForTests();
    }

    void Show(hm::ui::WidgetPtr widget) { Show(std::move(widget), app); }
    // Lets a test show a widget under a lifetime of its own, once `app` has been disposed. The
    // frame puts the view on screen before the caller looks for it.
    void Show(hm::ui::WidgetPtr widget, hm::reactive::LifetimeController& lifetime) {
        ui.Panel().RunApp(std::move(widget), lifetime.Lifetime());
        Frame();
    }
    void Frame() { ui.Frame(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    ECS::Code::Currencies::CurrencyModel& Model(const char* key) { return currencies->Get(key); }
    std::string Counter(const char* templateName = CurrencyView::kLimitedTemplate) const {
        return screen.Text(templateName, "currencyAmount");
    }
    // The value is the filled share of the limit, so 10 of 100 reads 0.1. Works only while a
    // limited counter is on screen.
    float Slider() const { return screen.FindView(CurrencyView::kLimitedTemplate)->Node("amountSlider")->value; }
    // The currency of every counter shown, in screen order.
    std::vector<std::string> Counters() const {
        std::vector<std::string> keys;
        // The cast is to a pointer, so a view with another kind of state gives null and is skipped
        // instead of throwing.
        for (const auto& view : screen.Views())
            if (const auto* state = dynamic_cast<const CurrencyState*>(view.state); state && view.shown)
                keys.push_back(state->Widget().CurrencyName);
        return keys;
    }

    ECS::Code::Currencies::CurrenciesModel* currencies = nullptr;
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = ""}};
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    // Built over `ui`, so it has to be declared after it.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

TEST_F(CurrencyWidgetsTest, AGainStillFlyingIsNotShownUntilItsPopUpLands) {
    Show(std::make_shared<CurrencyWidget>("Bones"));
    EXPECT_EQ(Counter(), "10 / 100");
    EXPECT_FLOAT_EQ(Slider(), 0.1f);

    // Holds back 50 from display. After the gain the model has 60, and the counter shows 60 - 50 =
    // 10.
    ECS::Code::Currencies::CurrencyDelayedVisualization& flying = Model("Bones").AcquireDelayedVisualization(BigDouble(50));
    Model("Bones").AddAmount(BigDouble(50), false);
    // Half a second is well past the 0.15 s text throttle, so the old text is due to the gain held
    // back and not to the throttle.
    Frames(30);
    EXPECT_EQ(Counter(), "10 / 100") << "the pop-up is still in the air";

    flying.Release();
    // One frame to take up the release, then nine for the throttle to let the new text through.
    Frame();
    Frames(9);  // 0.15 s
    EXPECT_EQ(Counter(), "60 / 100");
    EXPECT_FLOAT_EQ(Slider(), 0.6f);
}

TEST_F(CurrencyWidgetsTest, TextsChangeAtMostEveryFifteenHundredthsWhileTheSliderFollowsEveryChange) {
    Show(std::make_shared<CurrencyWidget>("Bones"));
    std::vector<std::string> texts{Counter()};
    // The amounts run from 11 to 46, so the slider must read 0.11 after the first frame and 0.46
    // after the last.
    for (int i = 1; i <= 36; ++i) {  // 0.6 s, a new amount every frame
        Model("Bones").SetAmount(BigDouble(10 + i));
        Frame();
        EXPECT_FLOAT_EQ(Slider(), (10.0f + static_cast<float>(i)) / 100.0f) << "frame " << i;
        if (Counter() != texts.back()) texts.push_back(Counter());
    }
    // One refresh per 0.15 s at most: no more than 5 texts in 0.6 s (the first one included).
    EXPECT_LE(texts.size(), 5u);
    // Four refreshes fit in 0.6 s, which makes five texts with the first one; the lower bound
    // allows the last refresh to fall just after the loop. It also proves that the text keeps
    // moving during constant changes instead of waiting for them to stop.
    EXPECT_GE(texts.size(), 4u);
    // Ten frames are about 0.167 s, a little more than one throttle interval.
    Frames(10);
    EXPECT_EQ(Counter(), "46 / 100") << "the last change shows once the throttle allows";
}

TEST_F(CurrencyWidgetsTest, ACurrencyWithoutALimitUsesTheUnlimitedTemplate) {
    Show(std::make_shared<CurrencyWidget>("Blood"));
    EXPECT_FALSE(screen.Shows(CurrencyView::kLimitedTemplate));
    // Without a limit the text is the bare amount, with no " / " part.
    EXPECT_EQ(Counter(CurrencyView::kUnlimitedTemplate), "5");
}

TEST_F(CurrencyWidgetsTest, ThePanelShowsTheVisibleCurrenciesButEnergyInTableOrder) {
    Show(std::make_shared<CurrencyPanelWidget>());
    // Of the five rows, Energy is left out by the panel and Souls because it is not visible.
    // Brains stays although its amount is 0.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"Blood", "Brains", "Bones"}));
}

TEST_F(CurrencyWidgetsTest, TheGemsCounterHidesItsPlusButtonOnRequest) {
    int clicks = 0;
    auto withPlus = std::make_shared<HardCurrencyWidget>("Gems");
    withPlus->OnClick = [&] { ++clicks; };
    Show(withPlus);
    EXPECT_EQ(screen.Text(Views::HardCurrencyView::kTemplateName, "hardCurrencyAmount"), "25");
    EXPECT_TRUE(screen.FindView(Views::HardCurrencyView::kTemplateName)->Node("plusRoot")->shown);
    EXPECT_TRUE(screen.Click("button"));
    EXPECT_EQ(clicks, 1);
    gemsAmount.SetValue(31);
    Frame();
    EXPECT_EQ(screen.Text(Views::HardCurrencyView::kTemplateName, "hardCurrencyAmount"), "31");

    // The first counter has to be off the screen, or the lookups and the click below could find it
    // instead of the new one.
    app.Dispose();
    Frame();
    hm::reactive::LifetimeController second;
    auto bare = std::make_shared<HardCurrencyWidget>("Gems");
    bare->ShowPlusButton = false;
    bare->OnClick = [&] { ++clicks; };
    Show(bare, second);
    EXPECT_FALSE(screen.FindView(Views::HardCurrencyView::kTemplateName)->Node("plusRoot")->shown);
    // OnClick is set here as well, yet without the plus button there is nothing to click, so the
    // count stays at 1.
    EXPECT_FALSE(screen.Click("button"));
    EXPECT_EQ(clicks, 1);
    // TearDown disposes only `app`, so the test ends this lifetime itself.
    second.Dispose();
}

TEST_F(CurrencyWidgetsTest, ASelectedTabCannotBeTappedAndTheDefaultStyleIsCompleted) {
    int clicks = 0;
    auto tab = std::make_shared<BottomMenuTabWidget>();
    tab->OnClick = [&] { ++clicks; };
    EXPECT_EQ(tab->Style, "Completed");
    tab->NotifyActive = true;
    auto selected = std::make_shared<BottomMenuTabWidget>();
    selected->Selected = true;
    // Adds 10 instead of 1, so the final count tells which tab took the click.
    selected->OnClick = [&] { clicks += 10; };
    Show(std::make_shared<hm::ui::Row>(hm::ui::Row::Setup{.children = {tab, selected}}));
    const auto tabs = screen.Views();
    // Stops the test before the indexing below if a tab is missing. The views follow the order of
    // the row: the free tab, then the selected one.
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_TRUE(tabs[0].Node("button")->interactable);
    EXPECT_TRUE(tabs[0].Node("notifyRoot")->shown);
    EXPECT_FALSE(tabs[1].Node("button")->interactable);
    EXPECT_FALSE(tabs[1].Node("notifyRoot")->shown);
    EXPECT_TRUE(screen.Click("button"));  // the topmost interactable one: the free tab
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

/*
 * Pushes alerts, the all-builders-busy popup and the processing popup through NavigatorExtensions,
 * and checks what the player sees and what the returned task yields. A push adds its route at
 * once, frames bring the view up, and a click pops the route and completes the task some frames
 * later. The tests therefore push, run for a short while, click, run again and only then read the
 * result. StoreFlow stands in for the root flow that opens the store.
 */
#include "ui/app/navigation/NavigatorExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/localization/BindingsLocalizationProvider.h"
#include "data/tabrel/TabrelJson.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/WaitUntil.h"
#include "platform/ui/text/Localization.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "tests/ui/app/navigation/MaxBuildingStub.h"
#include "ui/app/alerts/AlertStyles.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/IStoreNavigation.h"
#include "ui/features/constructions/MaxBuildingWidget.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using BWK::Foundation::Scripts::Styles::BindingsLocalizationProvider;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using hm::core::LogLevel;
using hm::tasks::Task;
using Widgets::Alerts::kAlertStyles;

constexpr const char* kAlert = Views::Alerts::AlertView::kTemplateName;
constexpr const char* kProcessing = Views::ProcessingView::kTemplateName;

// Declared ahead because the widget keeps a pointer to its state's address.
class StoreFlowState;

// The root flow's part that shows the store, recording what it was asked.
class StoreFlow final : public Widgets::StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StoreFlow>(); }
    // Both pointers belong to the test and must be set before the flow is mounted, since the state
    // writes through them without a null check.
    std::vector<std::string>* shown = nullptr;
    StoreFlowState** mounted = nullptr;
};

class StoreFlowState final : public Widgets::FlowState<StoreFlow>, public Widgets::IStoreNavigation {
public:
    void InitState() override {
        // The base is set up before the address is published, so the test never sees a
        // half-initialised state.
        FlowState::InitState();
        *Widget().mounted = this;
    }
    Task<> ShowStoreAndScrollTo(std::string key) override {
        Widget().shown->push_back(key);
        return hm::tasks::CompletedTask();
    }

protected:
    Task<> Run() override {
        // The condition is never true, so the flow stays mounted until its lifetime ends.
        co_await hm::tasks::WaitUntil([] { return false; }, Lifetime());
    }
};

class NavigatorExtensionsTest : public Testing::FlowFixture {
protected:
    // The base fixture comes first, and the popup and the flow are registered on top of it.
    // StoreFlow asks StateProvider for its state, so it could not be mounted without this.
    void SetUp() override {
        FlowFixture::SetUp();
        Testing::RegisterMaxBuildingStub();
        hm::ui::StateProvider::Register<StoreFlow>([] { return std::make_unique<StoreFlowState>(); });
    }
    void TearDown() override {
        // The provider holds a raw pointer to the table, so it is reset while the table is still
        // alive.
        BindingsLocalizationProvider::ResetForTests();
        hm::ui::Localization::Reset();
        FlowFixture::TearDown();
    }
    void UseGameTexts() {
        texts = Skerrow::TabrelEditorV2::LoadTabrelTable<LocalizationDataTable>(
            HM_ASSETS_DIR "/tables/Localization.json", Skerrow::TabrelEditorV2::NoTabrelReferences());
        // The table must be set before Setup, which makes its texts available.
        BindingsLocalizationProvider::SetDataTable(texts.get());
        BindingsLocalizationProvider::Setup();
    }
    hm::ui::NavigatorState* Top() { return &Root(); }

    std::unique_ptr<LocalizationDataTable> texts;
};

// Every style as its pushers push it: the route name in lower case, the analytics route with the
// style's own case, the close control, the message in the style's text, the overlay; OK answers
// true and its click follows the pop, close answers false.
TEST_F(NavigatorExtensionsTest, EveryAlertStyleShowsItsTextsControlsAndAnalytics) {
    UseGameTexts();
    // All styles share one navigator, so each pass has to end with "home" alone on it, and the
    // recorded analytics are emptied at the start of each.
    for (const auto& use : kAlertStyles) {
        const std::string style(use.style);
        SCOPED_TRACE(style);
        analytics->sent.clear();
        const std::optional<std::string> message = use.hasMessage ? std::optional<std::string>("NETWORK_42") : std::nullopt;
        Task<bool> answered;
        // Two styles have a push function of their own; the others go through the general one with
        // the flags from the table.
        if (style == "Return_Later") answered = NavigatorExtensions::PushReturnLater(Top());
        else if (style == "Ad_Not_Available") answered = NavigatorExtensions::PushAdNotAvailable(Top());
        else answered = NavigatorExtensions::PushOkAlert(Top(), style, use.closeable, message, use.overlay);
        RunFor(0.2);

        EXPECT_EQ(Root().RouteNames().back(), NavigatorExtensions::AlertRouteName(style));
        const auto alert = screen.FindView(kAlert);
        ASSERT_TRUE(alert) << screen.Dump();
        EXPECT_EQ(alert->Node("closeButton")->shown, use.closeable);
        EXPECT_EQ(ShownCount(Views::OverlayView::kTemplateName), use.overlay ? 1u : 0u);
        const std::string title = alert->Node("alertTitle")->text;
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(title.find("ALERT_"), std::string::npos) << title;  // a text of the table, not its key
        // The message must appear when the style takes one and must be absent when it does not.
        EXPECT_EQ(alert->Node("alertText")->text.find("NETWORK_42") != std::string::npos, use.hasMessage);
        EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation alert_" + style + "/open"}));

        ASSERT_TRUE(screen.Click(kAlert, "okButton"));
        // The route is gone as soon as the click returns, before another frame, while the answer
        // and the closing event are checked after 0.2 s.
        EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
        EXPECT_EQ(UiEvents().back(), "click alert_" + style + "/ok");
        RunFor(0.2);
        ASSERT_TRUE(answered.IsCompleted());
        EXPECT_TRUE(answered.Result());
        EXPECT_EQ(UiEvents().back(), "navigation alert_" + style + "/close");
        EXPECT_FALSE(screen.Shows(kAlert));
        EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();

        // A style without a close control has no second answer to test. The close button of the
        // gems alert is pressed in the store test below.
        if (!use.closeable || style == "Not_Enough_Gems") continue;
        answered = NavigatorExtensions::PushOkAlert(Top(), style, true, message, use.overlay);
        RunFor(0.2);
        ASSERT_TRUE(screen.Click(kAlert, "closeButton"));
        EXPECT_EQ(UiEvents().back(), "click alert_" + style + "/close");
        RunFor(0.2);
        ASSERT_TRUE(answered.IsCompleted());
        EXPECT_FALSE(answered.Result());
    }
}

TEST_F(NavigatorExtensionsTest, AnAlertWithoutAMessageShowsTheEmptyText) {
    Task<bool> answered = NavigatorExtensions::PushOkAlert(Top(), "Purchases_Restored", false, std::nullopt, false);
    Frame();
    const auto alert = screen.FindView(kAlert);
    ASSERT_TRUE(alert);
    // A cast to a reference throws if the state is not an alert state, so the test cannot go on
    // with a null pointer.
    const auto& state = dynamic_cast<const Widgets::Alerts::IAlertState&>(*alert->state);
    EXPECT_EQ(state.Message(), "");
    EXPECT_FALSE(alert->Node("closeButton")->shown);
    EXPECT_FALSE(screen.Click(kAlert, "closeButton"));  // nothing to press: only OK answers
}

// The alert is pushed on a flow's own navigator; the root flow above it shows the store.
TEST_F(NavigatorExtensionsTest, NotEnoughGemsShowsTheStoresGemsAfterOkOnly) {
    std::vector<std::string> shown;
    StoreFlowState* root = nullptr;
    auto store = std::make_shared<StoreFlow>();
    store->shown = &shown;
    store->mounted = &root;
    Root().Push(hm::ui::PlainRoute({"root_flow"}, [store](hm::ui::BuildContext&) { return store; })).Forget();
    // The root pointer is filled only when the flow is mounted, which these frames allow for; the
    // next line stops the test if it was not.
    Frames(2);
    ASSERT_TRUE(root && root->FlowNavigator());

    Task<> closed = NavigatorExtensions::PushNoEnoughGems(root->FlowNavigator());
    RunFor(0.2);
    EXPECT_EQ(root->FlowNavigator()->RouteNames().back(), "alert_not_enough_gems");
    ASSERT_TRUE(screen.Click(kAlert, "closeButton"));
    RunFor(0.2);
    EXPECT_TRUE(closed.IsCompletedSuccessfully());
    // Closing the alert completes the task as well, so the empty list is what tells the two
    // answers apart.
    EXPECT_TRUE(shown.empty());

    Task<> bought = NavigatorExtensions::PushNoEnoughGems(root->FlowNavigator());
    RunFor(0.2);
    ASSERT_TRUE(screen.Click(kAlert, "okButton"));
    RunFor(0.2);
    EXPECT_TRUE(bought.IsCompletedSuccessfully());
    EXPECT_EQ(shown, (std::vector<std::string>{"Gems"}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Both buttons close the popup, so only the result tells the caller which one was pressed.
TEST_F(NavigatorExtensionsTest, MaxBuildersYieldsTrueOnlyThroughFinish) {
    Task<bool> closed = NavigatorExtensions::PushMaxBuilders(Top());
    RunFor(0.2);
    EXPECT_EQ(Root().RouteNames().back(), "max_building");
    ASSERT_TRUE(screen.Click("closeMaxButton"));
    RunFor(0.2);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(closed.Result());

    Task<bool> finished = NavigatorExtensions::PushMaxBuilders(Top());
    RunFor(0.2);
    ASSERT_TRUE(screen.Click("finishButton"));
    RunFor(0.2);
    ASSERT_TRUE(finished.IsCompleted());
    EXPECT_TRUE(finished.Result());
}

// Finishes without waiting, so the time the popup stays up comes from its minimum alone.
Task<int> AnswerAtOnce() { co_return 7; }

// The popup stays 0.15 s of real time, frozen game time or not, and hands back the result.
TEST_F(NavigatorExtensionsTest, ProcessingStaysAtLeastItsTimeoutAndGivesTheResult) {
    Task<int> answer = NavigatorExtensions::PushProcessing<int>(Top(), AnswerAtOnce);
    EXPECT_EQ(Root().RouteNames().back(), "processing");
    int framesShown = 0;
    while (!answer.IsCompleted() && framesShown < 60) {
        // Game time is frozen while real time advances, so a minimum counted in game time would
        // never end and the loop would stop at its limit of 60.
        Frame(Testing::kFrame, 0.0f);
        framesShown += screen.Shows(kProcessing) ? 1 : 0;
    }
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), 7);
    // 0.15 s at 60 frames a second, the last of them the one that closes it.
    EXPECT_GE(framesShown, 9);
    // 0.15 x 60 is 9 frames, and two more are allowed for opening and closing.
    EXPECT_LE(framesShown, 11);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
}

Task<> FailsAfterAWhile(hm::reactive::Lifetime) {
    // Longer than the 0.15 s minimum, so it is the failure that ends the popup and not the
    // timeout.
    co_await hm::tasks::DelayRealtime(0.3);
    throw std::runtime_error("Store unreachable");
}

// A failed task closes the popup, and the push ends with the failure.
TEST_F(NavigatorExtensionsTest, AFailedProcessingTaskClosesThePopupAndFailsThePush) {
    Task<> pushed = NavigatorExtensions::PushProcessing(Top(), [] { return FailsAfterAWhile({}); });
    // At 0.2 s the minimum has passed but the task has 0.1 s left, so the popup must still be up.
    // The next run brings the total to 0.5 s, beyond the failure.
    RunFor(0.2);
    EXPECT_TRUE(screen.Shows(kProcessing));
    EXPECT_FALSE(pushed.IsCompleted());
    RunFor(0.3);
    ASSERT_TRUE(pushed.IsFaulted());
    // The original exception type reaches the caller.
    EXPECT_THROW(pushed.Result(), std::runtime_error);
    RunFor(0.2);
    EXPECT_FALSE(screen.Shows(kProcessing));
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
}

TEST_F(NavigatorExtensionsTest, ANullNavigatorIsRefusedByName) {
    try {
        // The exception has to leave the call itself, because Forget gives the caller no task to
        // read a failure from. Its text is the bare parameter name.
        NavigatorExtensions::PushReturnLater(nullptr).Forget();
        FAIL() << "no exception";
    } catch (const hm::core::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "navigator");
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code

/*
 * Drives a navigator through pushes, pops and replacements, and checks the route stack, the tasks
 * that wait for results and the pages the backend shows. The fixture mounts a navigator whose
 * first route is a Home page; the pages share one view, so their titles tell them apart. A click
 * goes from the view to the page's state, which pops the navigator with the result stored in the
 * widget. The stack and the waiting tasks change with the pop itself, while a page needs further
 * frames to fade, so tests step frames before they look at the titles.
 */
#include "platform/ui/navigation/Navigator.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"

namespace hm::ui {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// A page that shows its title and pops its navigator with its result when closed (or at once,
// from its init, when asked to).
class Page final : public StatefulWidget {
public:
    Page(ViewReference view, std::string title, std::any result = {}, bool popInInit = false)
        : view(std::move(view)), title(std::move(title)), result(std::move(result)), popInInit(popInInit) {}
    std::unique_ptr<State> CreateState() override;
    ViewReference view;
    std::string title;
    std::any result;
    bool popInInit;
};

class PageState final : public ViewState<Page> {
public:
    ViewReference View() const override { return Widget().view; }
    void InitState() override {
        // This pops while the page is still being mounted, so the navigator has to cope with a pop
        // in the middle of its own build.
        if (Widget().popInInit) Close();
    }
    // Pop without a route takes the top one, so this closes the page itself only while the page is
    // on top.
    void Close() { Navigator::Of(Context())->Pop(Widget().result); }
};

std::unique_ptr<State> Page::CreateState() { return std::make_unique<PageState>(); }

class PageView final : public ViewOf<PageState> {
protected:
    void Awake() override {
        // The listener asks for the current state at click time instead of holding on to one, and
        // does nothing when the view shows none.
        Node("closeButton").OnClick().Subscribe([this] {
            if (Current()) Current()->Close();
        });
    }
    void Render(PageState& state) override { Context().TrySetString("title", state.Widget().title); }
};

class NavigatorTest : public ::testing::Test {
protected:
    // The body runs after all members are constructed, so the navigator can be mounted right here.
    // The view has to be set first, because the home route's builder takes a copy of it.
    NavigatorTest() : templates(TemplateLibrary::FromFolder(HM_TEST_DATA_DIR "/ui")) {
        view = ViewReference::Of<PageView>(templates.Get("PageView"));
        // A local copy lets the nested lambdas capture the reference by value and not through the
        // fixture.
        const ViewReference home = view;
        auto navigator = Keyed<Navigator>(
            key, Navigator::Setup{.initialRoute = "home",
                                  .routes = {{"home", [home] {
                                                  return PlainRoute({"home"}, [home](BuildContext&) {
                                                      return std::make_shared<Page>(home, "Home");
                                                  });
                                              }}}});
        ui.Panel().RunApp(navigator, app.Lifetime());
    }
    // The app goes first, so waits and reactions that belong to it end before the scheduler and
    // the reactive runtime are reset.
    void TearDown() override {
        app.Dispose();
        hm::tasks::Scheduler::ResetForTests();
        hm::reactive::ResetForTests();
    }
    // The builder captures its arguments by value because it may run after this call has returned.
    // One duration is passed for both of the route's fades: the default of 0.2 seconds is 12
    // frames of 1/60, so tests step 13 to be past the end.
    RoutePtr MakeRoute(std::string name, ModalType modal, std::any result = {}, bool popInInit = false, float duration = 0.2f) {
        const ViewReference page = view;
        return FadeRoute({name, modal},
                         [page, name, result, popInInit](BuildContext&) {
                             return std::make_shared<Page>(page, name, result, popInInit);
                         },
                         duration, duration);
    }
    // Frames as the game runs them while an advert has the time scale at 0.
    void FramesAtTimeScaleZero(int count) {
        for (int i = 0; i < count; ++i) {
            frame.frameCount += 1;
            frame.deltaTime = 0;
            frame.unscaledDeltaTime = kFrame;
            frame.unscaledTime += kFrame;
            // The scheduler gets the whole frame record and sees a scaled delta of 0, while the UI
            // is handed the unscaled delta. That is why fades move here and game-time waits do
            // not.
            hm::tasks::Scheduler::Update(frame);
            ui.Frame(frame.unscaledDeltaTime);
        }
    }
    // Titles come in the order the backend lists its views, lower page first, leaving out views
    // that are mounted but hidden.
    std::vector<std::string> ShownTitles() {
        std::vector<std::string> titles;
        for (const RecordedView& v : screen.Views())
            if (v.shown) titles.push_back(v.Node("title")->text);
        return titles;
    }

    TemplateLibrary templates;
    ViewReference view;
    GlobalKey<NavigatorState> key{"navigator"};
    UiRuntime ui;
    RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    // Kept between calls, so frame count and unscaled time run on when a test steps frames several
    // times.
    hm::tasks::FrameTime frame;
};

TEST_F(NavigatorTest, PushGivesThePopResultAndTheDepthFollows) {
    NavigatorState& navigator = *key.CurrentState();
    std::vector<int> depths;
    // The reaction runs once on creation, which records the starting depth of 1, and again when
    // the depth it read changes.
    hm::reactive::Reaction::Create(app.Lifetime(), [&] { depths.push_back(navigator.Depth()); });

    // The value true travels in the page widget: the click makes the page pop with it, and the
    // typed push hands it out as a bool.
    hm::tasks::Task<bool> answered = navigator.Push<bool>(MakeRoute("alert_ok", ModalType::Popup, true));
    EXPECT_EQ(navigator.Depth(), 2);
    FramesAtTimeScaleZero(13);  // fully in; a popup leaves the page below it shown
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home", "alert_ok"}));

    ASSERT_TRUE(screen.Click("closeButton"));  // the top page's button
    EXPECT_EQ(navigator.Depth(), 1);
    ASSERT_TRUE(answered.IsCompleted());
    EXPECT_TRUE(answered.Result());
    // The page plays its way out before it goes.
    FramesAtTimeScaleZero(1);
    // One frame into the 0.2 second fade out both pages are still shown, although the depth has
    // already dropped.
    EXPECT_EQ(ShownTitles().size(), 2u);
    FramesAtTimeScaleZero(13);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home"}));
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 1}));
}

TEST_F(NavigatorTest, TransitionsRunOnUnscaledTimeWhileTheTimeScaleIsZero) {
    NavigatorState& navigator = *key.CurrentState();
    bool scaledWaitDone = false;
    // The lambda must outlive the coroutine, whose captures live in the lambda object and not in
    // the coroutine's frame. As a local it lasts until the test body ends.
    auto scaledWait = [&]() -> hm::tasks::Task<> {
        // This delay counts scaled time, so with a delta of 0 it cannot finish however many frames
        // run.
        co_await hm::tasks::Delay(0.05);
        scaledWaitDone = true;
    };
    hm::tasks::Task<> wait = scaledWait();
    RoutePtr route = MakeRoute("store", ModalType::Fullscreen);
    // Nobody waits for this result, so the task is let go; the route is kept to read its
    // animation.
    navigator.Push(route).Forget();

    FramesAtTimeScaleZero(6);
    // Six of the twelve frames bring an even fade to about 0.5. The limit of 0.4 still holds if it
    // starts one frame late, as 5 / 12 is about 0.417.
    EXPECT_GT(route->Animations().animation->UntrackedValue(), 0.4f);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home", "store"}));
    FramesAtTimeScaleZero(7);
    EXPECT_EQ(route->Animations().animation->UntrackedStatus(), AnimationStatus::Completed);
    // A full-screen route that is fully in hides what is below it; it stays mounted.
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"store"}));
    EXPECT_EQ(screen.Views().size(), 2u);
    EXPECT_FALSE(scaledWaitDone);  // game time stood still all along

    navigator.Pop();
    // The page below is shown again with the pop itself, before any frame, since the leaving page
    // no longer covers it for good.
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home", "store"}));
    FramesAtTimeScaleZero(13);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home"}));
}

TEST_F(NavigatorTest, PoppingTheOnlyRouteIsRefused) {
    // Must exist before the pop, or the warning would be logged without being captured.
    core::ScopedLogCapture capture;
    NavigatorState& navigator = *key.CurrentState();
    EXPECT_FALSE(navigator.CanPop());
    EXPECT_FALSE(navigator.Pop(true));
    EXPECT_TRUE(capture->Contains(core::LogLevel::Warning, "[Navigator] Pop ignored: 'home' is the only route"));
    EXPECT_EQ(navigator.Depth(), 1);
    FramesAtTimeScaleZero(2);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home"}));
}

TEST_F(NavigatorTest, APageMayPopItselfFromItsInit) {
    NavigatorState& navigator = *key.CurrentState();
    hm::tasks::Task<int> popped = navigator.Push<int>(MakeRoute("reveal", ModalType::Popup, 7, true));
    FramesAtTimeScaleZero(1);  // the page mounts, pops in its init; the push completes after the build
    ASSERT_TRUE(popped.IsCompleted());
    EXPECT_EQ(popped.Result(), 7);
    EXPECT_EQ(navigator.Depth(), 1);
    // Two frames are enough here, not 13, because the page was popped before its fade in had got
    // anywhere.
    FramesAtTimeScaleZero(2);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home"}));
    EXPECT_EQ(navigator.RouteNames(), (std::vector<std::string>{"home"}));
}

TEST_F(NavigatorTest, ReplaceAllEndsEveryWaitAndLeavesOneRoute) {
    NavigatorState& navigator = *key.CurrentState();
    hm::tasks::Task<bool> first = navigator.Push<bool>(MakeRoute("first", ModalType::Popup, true));
    hm::tasks::Task<bool> second = navigator.Push<bool>(MakeRoute("second", ModalType::Popup, true));
    FramesAtTimeScaleZero(1);
    hm::tasks::Task<std::any> menu = navigator.ReplaceAll(MakeRoute("main_menu", ModalType::Fullscreen));
    EXPECT_EQ(navigator.Depth(), 1);
    EXPECT_EQ(navigator.RouteNames(), (std::vector<std::string>{"main_menu"}));
    // Both pages carry true, but that value is handed over only when a page closes itself, which
    // neither did.
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result());  // no result: the typed push gives false
    EXPECT_TRUE(second.IsCompleted());
    FramesAtTimeScaleZero(14);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"main_menu"}));
    // Home and both popups are unmounted and not merely hidden, as the backend holds a single view
    // in all.
    EXPECT_EQ(screen.Views().size(), 1u);
    // The new route's own wait stays open, because nothing has popped it.
    EXPECT_FALSE(menu.IsCompleted());
}

TEST_F(NavigatorTest, AWaitOnANavigatorThatGoesIsCanceled) {
    hm::tasks::Task<bool> pending = key.CurrentState()->Push<bool>(MakeRoute("alert", ModalType::Popup));
    FramesAtTimeScaleZero(1);
    // TearDown disposes the same controller once more, so a second Dispose must do no harm.
    app.Dispose();
    // A canceled task counts as completed too, so the cancellation is asked for separately.
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_TRUE(pending.IsCanceled());
    EXPECT_EQ(key.CurrentState(), nullptr);
}

// A popup closing itself must take only its own route, wherever it now sits on the stack.
TEST_F(NavigatorTest, PoppingAGivenRouteTakesOnlyThatRoute) {
    NavigatorState& navigator = *key.CurrentState();
    RoutePtr processing = MakeRoute("processing", ModalType::Popup);
    hm::tasks::Task<int> closed = navigator.Push<int>(processing);
    RoutePtr alert = MakeRoute("alert", ModalType::Popup);
    navigator.Push(alert).Forget();
    FramesAtTimeScaleZero(13);

    ASSERT_TRUE(navigator.Pop(processing, 5));  // from under the alert
    EXPECT_EQ(navigator.RouteNames(), (std::vector<std::string>{"home", "alert"}));
    // The wait ends with 5 in the pop itself, before the page has faded out.
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_EQ(closed.Result(), 5);
    FramesAtTimeScaleZero(13);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home", "alert"}));
    EXPECT_FALSE(navigator.Pop(processing));  // gone already: nothing else is popped
    EXPECT_EQ(navigator.Depth(), 2);

    ASSERT_TRUE(navigator.Pop(alert));  // the top one, as Pop does
    FramesAtTimeScaleZero(13);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"Home"}));
    core::ScopedLogCapture capture;
    EXPECT_FALSE(navigator.Pop(navigator.TopRoute()));  // the only route stays
    EXPECT_EQ(navigator.Depth(), 1);
}

}  // namespace
}  // namespace hm::ui

#include "ui/app/flow/FlowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::core::LogLevel;
using hm::tasks::Task;

class ScriptedFlowState;

// A flow whose `Run` is the given body; counts its completions.
class ScriptedFlow final : public StatefulFlowWidget {
public:
    using Body = std::function<Task<>(ScriptedFlowState&)>;
    explicit ScriptedFlow(Body body) : body(std::move(body)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ScriptedFlow>(); }
    Body body;
    std::shared_ptr<int> steps = std::make_shared<int>(0);  // what the body got done
};

class ScriptedFlowState final : public FlowState<ScriptedFlow> {
public:
    hm::ui::Color BackgroundColor() const override { return UITransitions::DefaultBgColor; }
    int& Steps() const { return *Widget().steps; }

protected:
    Task<> Run() override { return Widget().body(*this); }
};

// A page that closes its own route from its init, before it was ever shown.
class ClosesAtInit final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
    std::function<void()> OnClose;
};

class ClosesAtInitState final : public hm::ui::StateOf<ClosesAtInit> {
public:
    void InitState() override { Widget().OnClose(); }
};

std::unique_ptr<hm::ui::State> ClosesAtInit::CreateState() { return std::make_unique<ClosesAtInitState>(); }

class FlowStateTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        hm::ui::StateProvider::Register<ScriptedFlow>([] { return std::make_unique<ScriptedFlowState>(); });
    }

    // Pushes `body` as the flow of the popup route `name` on the root navigator; its completion
    // pops that route.
    hm::ui::RoutePtr PushFlow(const std::string& name, ScriptedFlow::Body body) {
        auto flow = std::make_shared<ScriptedFlow>(std::move(body));
        steps = flow->steps;
        auto route = std::make_shared<FadeRoute>(hm::ui::RouteSettings{name, hm::ui::ModalType::Popup},
                                                 [flow](hm::ui::BuildContext&) { return flow; }, 0.2f, 0.2f);
        std::weak_ptr<hm::ui::Route> weak = route;
        flow->OnComplete = [this, weak] {
            ++completions;
            if (auto own = weak.lock(); own && own->Navigator()) own->Navigator()->Pop(own);
        };
        Root().Push(route).Forget();
        return route;
    }
    int completions = 0;
    std::shared_ptr<int> steps;  // of the last flow pushed
};

Task<> ReturnsAtOnce(ScriptedFlowState&) { co_return; }

TEST_F(FlowStateTest, ARunThatReturnsAtOnceShowsItsBackgroundAFrameAndCompletesOnce) {
    const hm::ui::RoutePtr route = PushFlow("quick_flow", ReturnsAtOnce);
    EXPECT_FALSE(ShowsFill(UITransitions::DefaultBgColor));
    Frame();  // mounted: the background is on screen, the run waits for the navigator
    EXPECT_TRUE(ShowsFill(UITransitions::DefaultBgColor));
    EXPECT_EQ(completions, 0);
    Frame();  // the run starts, ends and completes: the route is popped
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(route->IsOnStack());
    RunFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    EXPECT_FALSE(ShowsFill(UITransitions::DefaultBgColor));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

Task<> Fails(ScriptedFlowState& flow) {
    Task<bool> alert = NavigatorExtensions::PushReturnLater(flow.FlowNavigator());
    co_await hm::tasks::Yield(flow.Lifetime());
    throw hm::core::InvalidOperationException("No product 'gems_pile'");
}

Task<> WaitsForAnAlert(ScriptedFlowState& flow) {
    Task<bool> answered = NavigatorExtensions::PushAdNotAvailable(flow.FlowNavigator());
    co_await answered;
    ++flow.Steps();
}

// Failure and cancellation end a flow like a normal end, with one log line each.
TEST_F(FlowStateTest, AFailedOrCancelledRunIsLoggedWithItsTypeNameAndCompletesOnce) {
    PushFlow("failing_flow", Fails);
    RunFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    ASSERT_GE(log->Records().size(), 2u);
    const auto& records = log->Records();
    size_t failed = 0;
    while (failed < records.size() && records[failed].message != "Flow 'ScriptedFlowState' execution failed") ++failed;
    ASSERT_LT(failed + 1, records.size()) << Errors();
    EXPECT_EQ(records[failed].level, LogLevel::Error);
    EXPECT_EQ(records[failed + 1].level, LogLevel::Error);
    EXPECT_EQ(records[failed + 1].message, "No product 'gems_pile'");

    // Popped from outside while it waits for an alert on its own navigator: the alert's wait is
    // cancelled with the flow, which ends while its state still exists.
    log.Sink().Clear();
    const hm::ui::RoutePtr route = PushFlow("waiting_flow", WaitsForAnAlert);
    RunFor(0.3);
    ASSERT_TRUE(screen.Shows(Views::Alerts::AlertView::kTemplateName)) << screen.Dump();
    // Another popup goes on top; the flow's route leaves from under it and takes nothing else.
    Root().Push(hm::ui::PlainRoute({"stats", hm::ui::ModalType::Popup},
                                   [](hm::ui::BuildContext&) { return std::make_shared<Testing::HomePage>("Stats"); }))
        .Forget();
    ASSERT_TRUE(Root().Pop(route));
    RunFor(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(*steps, 0);  // the wait never came back as answered
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Flow 'ScriptedFlowState' is cancelled")) << Errors();
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home", "stats"}));
    EXPECT_FALSE(screen.Shows(Views::Alerts::AlertView::kTemplateName));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

Task<> ThrowsSomethingElse(ScriptedFlowState& flow) {
    co_await hm::tasks::Yield(flow.Lifetime());
    throw std::string("not an exception type");  // NOLINT: a value that is no std::exception, on purpose
}

// Whatever a run throws, the flow completes (its route would otherwise never close).
TEST_F(FlowStateTest, ARunThatThrowsANonStandardValueIsLoggedAndCompletesOnce) {
    PushFlow("odd_flow", ThrowsSomethingElse);
    RunFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Flow 'ScriptedFlowState' execution failed"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "an exception of unknown type"));
}

Task<> StoreUnreachable() {
    co_await hm::tasks::DelayRealtime(0.4);
    throw std::runtime_error("Store unreachable");
}

Task<> WaitsBehindProcessing(ScriptedFlowState& flow) {
    Task<> processed = NavigatorExtensions::PushProcessing(flow.FlowNavigator(), StoreUnreachable);
    co_await processed;
    ++flow.Steps();
}

// The popup goes when its task fails, and the flow that waited behind it reports the failure
// and closes instead of waiting for ever.
TEST_F(FlowStateTest, AFailedProcessingTaskClosesItsPopupAndTheFlowReportsIt) {
    PushFlow("purchase_flow", WaitsBehindProcessing);
    RunFor(0.3);
    EXPECT_TRUE(screen.Shows(Views::ProcessingView::kTemplateName));
    RunFor(0.5);
    EXPECT_FALSE(screen.Shows(Views::ProcessingView::kTemplateName));
    EXPECT_EQ(*steps, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Flow 'ScriptedFlowState' execution failed"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Store unreachable"));
    RunFor(0.3);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
}

Task<> PushesASelfClosingPage(ScriptedFlowState& flow) {
    auto page = std::make_shared<ClosesAtInit>();
    auto route = std::make_shared<FadeRoute>(hm::ui::RouteSettings{"reveal", hm::ui::ModalType::Popup},
                                             [page](hm::ui::BuildContext&) { return page; }, 0.5f, 0.5f);
    hm::ui::NavigatorState* navigator = flow.FlowNavigator();
    page->OnClose = [navigator, weak = std::weak_ptr<hm::ui::Route>(route)] { navigator->Pop(weak.lock(), 3); };
    Task<std::any> shown = navigator->Push(route);
    const std::any result = co_await shown;
    flow.Steps() = std::any_cast<int>(result);
}

TEST_F(FlowStateTest, APageThatPopsItselfInItsInitLetsTheFlowGoOn) {
    PushFlow("reveal_flow", PushesASelfClosingPage);
    RunFor(1.0);
    EXPECT_EQ(*steps, 3);  // the page's pop result, delivered once the build was over
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

Task<> PopsItsOwnBackground(ScriptedFlowState& flow) {
    EXPECT_FALSE(flow.FlowNavigator()->Pop());
    co_return;
}

// A flow that is the only route of its navigator: its completion's pop is refused, with a
// warning, and so is a pop of the flow's own background page.
TEST_F(FlowStateTest, PoppingTheLastRouteIsRefusedAndLogged) {
    app.Dispose();
    auto flow = std::make_shared<ScriptedFlow>(PopsItsOwnBackground);
    hm::ui::GlobalKey<hm::ui::NavigatorState> key{"only"};
    flow->OnComplete = [&] {
        ++completions;
        key.CurrentState()->Pop();
    };
    hm::reactive::LifetimeController only;
    ui.Panel().RunApp(hm::ui::Keyed<hm::ui::Navigator>(
                          key, hm::ui::Navigator::Setup{.initialRoute = "flow",
                                                        .routes = {{"flow", [flow] {
                                                                        return hm::ui::PlainRoute(
                                                                            {"flow"}, [flow](hm::ui::BuildContext&) { return flow; });
                                                                    }}}}),
                      only.Lifetime());
    RunFor(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Navigator] Pop ignored: 'background' is the only route"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Navigator] Pop ignored: 'flow' is the only route"));
    EXPECT_EQ(key.CurrentState()->RouteNames(), (std::vector<std::string>{"flow"}));
    EXPECT_TRUE(ShowsFill(UITransitions::DefaultBgColor));
    only.Dispose();
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets

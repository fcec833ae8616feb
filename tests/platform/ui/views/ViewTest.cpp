/*
 * Runs views end to end against a recording backend: templates are loaded, widgets mounted, clicks
 * sent and frames stepped, and then the recorded texts, rectangles and visibility are compared.
 * The widgets get their states from StateProvider, so a test registers a factory before RunApp
 * mounts the widget, and the state brings along the view that renders it. A render reads atoms
 * through its state, and a write to one of them leads to another render on the next frame.
 * Provider, localization callback and render counter are global, so the fixture resets them. The
 * template tests need no fixture, as they only parse JSON text.
 */
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/ViewState.h"

namespace hm::ui {
namespace {

int g_renders = 0;  // renders of every CounterView, reset by the fixture

// Views written against this interface work with any state that implements it, which is how one
// counter can be shown by several different views.
class ICounterState {
public:
    virtual ~ICounterState() = default;
    virtual int Amount() const = 0;
    virtual void Increment() = 0;
};

class CounterWidget final : public StatefulWidget {
public:
    // The factory registered for CounterWidget decides which state class and which values come out
    // of this call.
    std::unique_ptr<State> CreateState() override { return StateProvider::Create<CounterWidget>(); }
};

class CounterState final : public ViewState<CounterWidget>, public ICounterState {
public:
    CounterState(ViewReference view, hm::reactive::Atom<int> count) : ViewState(std::move(view)), count_(std::move(count)) {}
    // A tracked read: a render that calls this runs again after the count has changed.
    int Amount() const override { return count_.Value(); }
    // The untracked read keeps whoever calls this from depending on the count merely because it
    // was incremented.
    void Increment() override { count_.SetValue(count_.UntrackedValue() + 1); }

private:
    // Shares its value with the test's own atom, so a write on either side is seen on the other.
    hm::reactive::Atom<int> count_;
};

class CounterView final : public ViewOf<ICounterState> {
protected:
    void Awake() override {
        Node("increment", NodeKind::Button).OnClick().Subscribe([this] {
            // With no state shown there is nothing to increment, so the click has no effect.
            if (Current()) Current()->Increment();
        });
    }
    void Render(ICounterState& state) override {
        // Counted so that tests can tell how often a render ran, and not just what it left on the
        // screen.
        ++g_renders;
        // Sets a template variable, not a node: the template works it into the text of its node
        // value, which reads "Bones: 3" for an amount of 3.
        Context().TrySetString("amount", std::to_string(state.Amount()));
        // Ten counts as full, so an amount of 5 fills the bar to 0.5.
        Node("bar").SetFillAmount(static_cast<float>(state.Amount()) / 10.0f);
    }
};

// Its first click listener throws; the counting one comes after it.
class ThrowingListenerFirstView final : public ViewOf<ICounterState> {
protected:
    void Awake() override {
        // If this exception ended the round of listeners, the increment subscribed below would not
        // happen, and the test would see it in the count.
        Node("increment").OnClick().Subscribe([] { throw hm::core::InvalidOperationException("sound missing"); });
        Node("increment").OnClick().Subscribe([this] {
            if (Current()) Current()->Increment();
        });
    }
    void Render(ICounterState& state) override { Context().TrySetString("amount", std::to_string(state.Amount())); }
};

// Creeps its bar on by 5 % of its length per second of unscaled time, like a loading bar.
class CreepingView final : public ViewOf<ICounterState> {
protected:
    // Starting from empty means that the fill measured later comes from Update alone.
    void OnActivate() override { Node("bar").SetFillAmount(0); }
    void Render(ICounterState&) override {}
    void Update(const UiFrame& frame) override {
        ViewNode& bar = Node("bar");
        // Progress is kept in the node itself: each step reads the fill back and adds to it, so
        // the view needs no field of its own.
        bar.SetFillAmount(bar.FillAmount() + frame.unscaledDeltaTime * 0.05f);
    }
};

// A view that needs a node its template does not have.
class NeedsMissingNode final : public ViewOf<ICounterState> {
protected:
    // The lookup alone is what fails; its result is not needed.
    void Awake() override { Node("progressSlider"); }
    void Render(ICounterState&) override {}
};

class ViewTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so the render count starts from 0
    // every time.
    ViewTest() : templates(TemplateLibrary::FromFolder(HM_TEST_DATA_DIR "/ui")) { g_renders = 0; }
    // Mounted apps go first, so their states and views are gone before the globals are cleared.
    // Dropping the factories and the callback keeps them from reaching the next test.
    void TearDown() override {
        apps.Dispose();
        StateProvider::Reset();
        Localization::Reset();
        hm::reactive::ResetForTests();
    }
    template <class TView>
    void RegisterCounter(const char* templateName) {
        ViewReference view = ViewReference::Of<TView>(templates.Get(templateName));
        // The factory holds copies of the view reference and the atom, not a pointer to the
        // fixture. The states it makes all work on the same count.
        StateProvider::Register<CounterWidget>([view, count = count] { return std::make_unique<CounterState>(view, count); });
    }

    TemplateLibrary templates;
    hm::reactive::Atom<int> count{"count", 3};
    UiRuntime ui;
    RecordingBackend screen{ui};
    hm::reactive::LifetimeController apps;
};

TEST_F(ViewTest, RendersAgainOnlyWhenWhatItReadChanged) {
    RegisterCounter<CounterView>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    EXPECT_EQ(screen.Text("CounterView", "value"), "Bones: 3");
    EXPECT_EQ(g_renders, 1);

    hm::reactive::Atom<int> unrelated("unrelated", 0);
    // No render has read this atom, so the frame after the write leaves the counter at 1.
    unrelated.SetValue(5);
    ui.Frame(0.016f);
    EXPECT_EQ(g_renders, 1);

    count.SetValue(4);
    count.SetValue(5);  // two writes in one frame: one render
    ui.Frame(0.016f);
    EXPECT_EQ(g_renders, 2);
    EXPECT_EQ(screen.Text("CounterView", "value"), "Bones: 5");
    EXPECT_FLOAT_EQ(screen.FindView("CounterView")->Node("bar")->fillAmount, 0.5f);

    // Writing the value the atom already holds is no change, so no render follows.
    count.SetValue(5);
    ui.Frame(0.016f);
    EXPECT_EQ(g_renders, 2);
}

TEST_F(ViewTest, ClickReachesTheStatesActionAndTheRenderFollows) {
    RegisterCounter<CounterView>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    // The listener runs inside Click, so the count is 4 at once, while the text catches up on the
    // next frame.
    ASSERT_TRUE(screen.Click("increment"));
    EXPECT_EQ(count.UntrackedValue(), 4);
    ui.Frame(0.016f);
    EXPECT_EQ(screen.Text("CounterView", "value"), "Bones: 4");

    // Click answers false both for a name that does not exist and for a node that cannot be
    // clicked.
    EXPECT_FALSE(screen.Click("noSuchButton"));
    EXPECT_FALSE(screen.Click("value"));  // texts take no clicks
}

TEST_F(ViewTest, AThrowingClickListenerIsLoggedAndTheOthersStillRun) {
    hm::core::ScopedLogCapture log{hm::core::LogLevel::Debug};
    RegisterCounter<ThrowingListenerFirstView>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    ASSERT_TRUE(screen.Click("increment"));
    EXPECT_EQ(count.UntrackedValue(), 4);
    // The exception does not escape from Click; it ends up as exactly one error record that
    // carries its message.
    ASSERT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_NE(log->Records().front().message.find("sound missing"), std::string::npos);
}

TEST_F(ViewTest, PerFrameStepRunsWhileTheViewShowsAState) {
    RegisterCounter<CreepingView>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    for (int i = 0; i < 4; ++i) ui.Frame(0.5f);
    // Four frames of 0.5 seconds at 0.05 per second give 0.1.
    EXPECT_FLOAT_EQ(screen.FindView("CounterView")->Node("bar")->fillAmount, 0.1f);
    EXPECT_EQ(ui.ActiveViewCount(), 1u);
    // Once its state is gone the view leaves the set of active views.
    apps.Dispose();
    EXPECT_EQ(ui.ActiveViewCount(), 0u);
}

TEST_F(ViewTest, TwoMountedWidgetsGetTwoStatesSharingTheInjectedValue) {
    RegisterCounter<CounterView>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    const auto views = screen.Views();
    ASSERT_EQ(views.size(), 2u);
    // The states differ, but the factory gave both the same atom, so a single click changes the
    // text in each view.
    EXPECT_NE(views[0].state, views[1].state);
    screen.Click("increment");  // the topmost one
    ui.Frame(0.016f);
    for (const RecordedView& view : screen.Views()) EXPECT_EQ(view.Node("value")->text, "Bones: 4");
}

TEST_F(ViewTest, MissingTemplateOrNodeIsAnErrorNamingIt) {
    try {
        templates.Get("NoSuchView");
        FAIL() << "expected an error";
    } catch (const core::KeyNotFoundException& error) {
        EXPECT_NE(std::string(error.what()).find("View template 'NoSuchView' not found"), std::string::npos) << error.what();
    }
    try {
        // Loading the folder in the fixture did not throw, so a bad template is reported only when
        // it is asked for, and the others stay usable.
        templates.Get("BadNodeType");
        FAIL() << "expected an error";
    } catch (const core::FormatException& error) {
        EXPECT_EQ(std::string(error.what()), "View template 'BadNodeType': node 'caption': unknown node type 'label'");
    }

    core::ScopedLogCapture capture;
    // Unlike the two cases above, a missing node does not throw out of RunApp: the error is logged
    // and the view is not shown.
    RegisterCounter<NeedsMissingNode>("CounterView");
    ui.Panel().RunApp(std::make_shared<CounterWidget>(), apps.Lifetime());
    EXPECT_TRUE(capture->ContainsFragment("View template 'CounterView' has no node 'progressSlider'")) << screen.Dump();
    EXPECT_FALSE(screen.Shows("CounterView"));
}

TEST(ViewTemplate, RejectsWhatWouldBreakAtRunTime) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each template breaks one rule, and the expected message names the template and, where a node
    // is at fault, that node.
    const Case cases[] = {
        {R"({"root": {"type": "text", "name": "t", "fillAmount": 1}})",
         "View template 'T': node 't': unknown property 'fillAmount' for a text"},
        {R"({"root": {"type": "panel", "styles": [{"name": "s", "target": "nope", "property": "active", "names": ["A"], "values": [true]}]}})",
         "View template 'T': node 'root': style 's' targets the missing node 'nope'"},
        {R"({"root": {"type": "image", "name": "i", "color": "red"}})",
         "View template 'T': node 'i': color: 'red' is not \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"root": {"type": "slider", "name": "s", "min": 2, "max": 1}})", "View template 'T': node 's': \"max\" is below \"min\""},
        {R"({"root": {"type": "panel"}, "extra": 1})", "View template 'T': unknown field 'extra'"},
        {R"({"root": {"type": "panel"}, "settings": {"delay": "soon"}})", "View template 'T': \"settings/delay\" must be a number"},
        {R"({"root": {"type": "panel"}, "settings": [1]})", "View template 'T': \"settings\" must be an object of names and numbers"},
        {R"({"root": )", nullptr},
    };
    for (const Case& c : cases) {
        try {
            ViewTemplate::Parse("T", c.json);
            // Reached only when Parse did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const core::FormatException& error) {
            // A null message marks the case where only part of the error text is fixed, so that
            // part is searched for instead of comparing the whole.
            if (c.message) EXPECT_EQ(std::string(error.what()), c.message);
            else EXPECT_NE(std::string(error.what()).find("View template 'T': not valid JSON"), std::string::npos);
        }
    }
}

TEST(ViewTemplate, SettingsAreNumbersOrListsOfNumbersForTheView) {
    const auto parsed = ViewTemplate::Parse(
        "T", R"({"root": {"type": "panel"}, "settings": {"delay": 0.25, "punch": [0.1, 0.2, 0]}})");
    // The fallback of 1 is ignored for a setting that is present and returned for one that is not.
    EXPECT_FLOAT_EQ(parsed->SettingOr("delay", 1), 0.25f);
    EXPECT_FLOAT_EQ(parsed->SettingOr("missing", 1), 1.0f);
    ASSERT_NE(parsed->Setting("punch"), nullptr);
    // Compared exactly, so the parsed numbers must be the same floats as these literals.
    EXPECT_EQ(*parsed->Setting("punch"), (std::vector<float>{0.1f, 0.2f, 0.0f}));
    EXPECT_EQ(parsed->Setting("missing"), nullptr);
}

// Variables, styles and localization on one template: the alert's title comes from a localized style.
class IAlertState {
public:
    virtual ~IAlertState() = default;
    virtual std::string Style() const = 0;
    virtual std::string Message() const = 0;
};

class AlertWidget final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override { return StateProvider::Create<AlertWidget>(); }
};

class AlertState final : public ViewState<AlertWidget>, public IAlertState {
public:
    using ViewState::ViewState;
    // The value becomes part of the key ALERT_Not_Enough_Gems_TITLE, under which the title is
    // looked up.
    std::string Style() const override { return "Not_Enough_Gems"; }
    std::string Message() const override { return "<color=#F5BA30>5</color> gems"; }
};

class AlertView final : public ViewOf<IAlertState> {
protected:
    void Render(IAlertState& state) override {
        Context().TrySetString("style", state.Style());
        Context().TrySetString("message", state.Message());
        StyleSlot& style = Style("style");
        // The index is dereferenced without a check, so the template must define a style value
        // called Default.
        style.Apply(*style.IndexOf("Default"));
        Node("closeRoot").SetActive(false);
        // Negative y moves up: the centred box would start at 710 and now starts at 610.
        Node("box").SetOffset(Vec2{0, -100});
    }
};

TEST_F(ViewTest, VariablesStylesAndLocalizationMakeTheShownText) {
    Localization::SetCallback([](const TextBuilder& key) {
        // The localized text may itself contain a variable: {style} is filled in after the lookup.
        return key.Text() == "ALERT_Not_Enough_Gems_TITLE" ? std::string("Not enough gems ({style})") : key.Text();
    });
    ViewReference view = ViewReference::Of<AlertView>(templates.Get("AlertView"));
    StateProvider::Register<AlertWidget>([view] { return std::make_unique<AlertState>(view); });
    ui.Panel().RunApp(std::make_shared<AlertWidget>(), apps.Lifetime());

    const auto alert = screen.FindView("AlertView");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Node("title")->text, "Not enough gems (Not_Enough_Gems)");
    EXPECT_EQ(alert->Node("message")->text, "<color=#F5BA30>5</color> gems");
    // The node's text keeps its markup, while the plain text has the colour tags taken out.
    EXPECT_EQ(alert->Node("message")->plainText, "5 gems");
    EXPECT_FALSE(alert->Node("closeButton")->shown);
    // A node that is not shown takes no clicks.
    EXPECT_FALSE(screen.Click("closeButton"));
    EXPECT_TRUE(alert->Node("okButton")->shown);
    // The 800 by 500 box sits centred in the full-screen stack, moved up by the view.
    EXPECT_FLOAT_EQ(alert->Node("box")->rect.x, (1080 - 800) / 2.0f);
    EXPECT_FLOAT_EQ(alert->Node("box")->rect.y, (1920 - 500) / 2.0f - 100);
    // The button spans the box less 32 on each side, which gives 736.
    EXPECT_FLOAT_EQ(alert->Node("okButton")->rect.width, 800 - 2 * 32);
}

// A page that holds a counter as a child state and shows it in its host node while `open` is true.
class PageWidget final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override { return StateProvider::Create<PageWidget>(); }
};

class PageState final : public ViewState<PageWidget> {
public:
    PageState(ViewReference view, hm::reactive::Atom<bool> open) : ViewState(std::move(view)), open_(std::move(open)) {
        // The builder reads the atom, so a change of open runs it again, and null stands for no
        // child at all. CreateChild returns a reference, so content_ points to an object this
        // class does not own.
        content_ = &CreateChild([this](BuildContext&) -> WidgetPtr {
            if (!open_.Value()) return nullptr;
            return std::make_shared<CounterWidget>();
        });
    }
    const ChildState& Content() const { return *content_; }

private:
    hm::reactive::Atom<bool> open_;
    ChildState* content_ = nullptr;
};

class PageView final : public ViewOf<PageState> {
protected:
    void Render(PageState& state) override {
        // Reading the child's value makes this render depend on whether a child exists, which is
        // how the title follows the atom without reading it directly.
        Context().TrySetString("title", state.Content().Value() ? "Open" : "Closed");
        Show(Node("content"), state.Content());
    }
};

TEST_F(ViewTest, ChildStatesShowInHostNodesAndFollowTheirBuilder) {
    RegisterCounter<CounterView>("CounterView");
    hm::reactive::Atom<bool> open("open", true);
    ViewReference page = ViewReference::Of<PageView>(templates.Get("PageView"));
    StateProvider::Register<PageWidget>([page, open] { return std::make_unique<PageState>(page, open); });
    ui.Panel().RunApp(std::make_shared<PageWidget>(), apps.Lifetime());

    auto views = screen.Views();
    ASSERT_EQ(views.size(), 2u) << screen.Dump();
    EXPECT_EQ(views[0].templateName, "PageView");
    EXPECT_EQ(views[0].Node("title")->text, "Open");
    EXPECT_EQ(views[1].templateName, "CounterView");
    EXPECT_TRUE(screen.Click("CounterView", "increment"));

    open.SetValue(false);
    ui.Frame(0.016f);
    ui.Frame(0.016f);  // the page renders again once its child has gone
    views = screen.Views();
    // The counter's view has left the backend altogether; a view that was only hidden would still
    // be counted.
    ASSERT_EQ(views.size(), 1u) << screen.Dump();
    EXPECT_EQ(views[0].Node("title")->text, "Closed");
}

// Two copies of one part in a template, each rendered by its own sub-view.
class PanelsWidget final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override { return StateProvider::Create<PanelsWidget>(); }
};

class PanelsState final : public ViewState<PanelsWidget> {
public:
    PanelsState(ViewReference view, hm::reactive::Atom<int> left, hm::reactive::Atom<int> right)
        : ViewState(std::move(view)), left_(std::move(left)), right_(std::move(right)) {}
    // Held by value inside the parent state, so it lives exactly as long as its parent and is not
    // made through StateProvider.
    class Side final : public State, public ICounterState {
    public:
        explicit Side(hm::reactive::Atom<int> value) : value_(std::move(value)) {}
        int Amount() const override { return value_.Value(); }
        void Increment() override { value_.SetValue(value_.UntrackedValue() + 1); }

    private:
        hm::reactive::Atom<int> value_;
    };
    // Public because PanelsView passes the addresses of both sides to its sub-views; those
    // addresses are good only while this state lives.
    Side left_;
    Side right_;
};

class SideView final : public ViewOf<ICounterState> {
protected:
    void Awake() override {
        Node("increment").OnClick().Subscribe([this] {
            if (Current()) Current()->Increment();
        });
    }
    void Render(ICounterState& state) override { Context().TrySetString("amount", std::to_string(state.Amount())); }
};

class PanelsView final : public ViewOf<PanelsState> {
protected:
    void Awake() override {
        // Both parts use the same node names, so each SideView has to work within its own part.
        // The pointers are set here because Render dereferences them.
        left_ = &SubView<SideView>("left");
        right_ = &SubView<SideView>("right");
    }
    void Render(PanelsState& state) override {
        ++g_renders;
        // Both sides are rendered on each render of the parent, even when only one of their atoms
        // has changed.
        RenderSubView(*left_, &state.left_);
        RenderSubView(*right_, &state.right_);
    }

private:
    SideView* left_ = nullptr;
    SideView* right_ = nullptr;
};

TEST_F(ViewTest, SubViewsRenderTheirPartInsideTheParentsRender) {
    hm::reactive::Atom<int> left("left", 1), right("right", 2);
    ViewReference view = ViewReference::Of<PanelsView>(templates.Get("PanelsView"));
    StateProvider::Register<PanelsWidget>([view, left, right] { return std::make_unique<PanelsState>(view, left, right); });
    ui.Panel().RunApp(std::make_shared<PanelsWidget>(), apps.Lifetime());
    // Collects the text of the nodes named value in recorded order, which puts the left part
    // before the right.
    auto texts = [&] {
        std::vector<std::string> shown;
        const auto view = screen.FindView("PanelsView");
        for (const RecordedNode& node : view->nodes)
            if (node.name == "value") shown.push_back(node.text);
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"1", "2"}));
    right.SetValue(5);
    ui.Frame(0.016f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(g_renders, 2);  // a read in a sub-view renders the whole view again
}

}  // namespace
}  // namespace hm::ui

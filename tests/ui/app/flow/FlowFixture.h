/*
 * Gives flow tests a running app without a real display: SetUp boots the modules, registers a
 * state factory for each shared widget, then runs a navigator and steps one frame. After that a
 * test pushes routes on Root(), advances the clock with the frame helpers and reads the outcome
 * from the recording backend, the analytics adapter or the log. The factories live in a
 * process-wide registry, which is why it is cleared both before and after each test. Subclasses
 * change the modules, assets and per-frame systems through virtual methods.
 */
#pragma once
// The shared screens of the app flow mounted as the game mounts them: the game's view templates,
// the state factories registered the way the UI modules register them, the analytics module
// installed with a recording adapter, and a root navigator ("home") to push on. Frames step the
// task scheduler and the UI together; `timeScale` 0 is a frame during an advert.
//
// Test stand-ins: the menu header (template "HeaderStub") and the store offer card (template
// "OfferCard", text "offerKey" showing its store item key) of screens built elsewhere.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/tasks/FrameTime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/backends/DisplayWalk.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/LayoutWidget.h"
#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "services/analytics/AnalyticsModule.h"
#include "tests/services/support/ModuleRun.h"
#include "tests/services/support/RecordingAdapter.h"
#include "ui/app/alerts/AlertState.h"
#include "ui/app/alerts/AlertView.h"
#include "ui/app/overlay/OverlayState.h"
#include "ui/app/overlay/OverlayView.h"
#include "ui/app/processing/ProcessingState.h"
#include "ui/app/processing/ProcessingView.h"
#include "ui/features/store/StoreRealPurchaseWidget.h"
#include "ui/menu/header/MainMenuHeaderPanelWidget.h"

namespace BWK::Hollowmere::UI::Code::Testing {

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds

// A plain page: a title and a close button that pops its route.
class HomePage final : public hm::ui::StatefulWidget {
public:
    explicit HomePage(std::string title) : title(std::move(title)) {}
    // Defined further down, because it needs the complete state and view types, which in turn
    // refer to this widget.
    std::unique_ptr<hm::ui::State> CreateState() override;
    std::string title;
};

class HomePageState final : public hm::ui::ViewState<HomePage> {
public:
    using ViewState::ViewState;
};

class HomePageView final : public hm::ui::ViewOf<HomePageState> {
protected:
    // Fills the template variable "title", which the text node shows through its {title}
    // placeholder.
    void Render(HomePageState& state) override { Context().TrySetString("title", state.Widget().title); }
};

inline std::unique_ptr<hm::ui::State> HomePage::CreateState() {
    // Parsed on the first call and then shared by every home page, as the template does not depend
    // on the title.
    static const hm::ui::ViewTemplatePtr view = hm::ui::ViewTemplate::Parse(
        "HomePage", R"({"root": {"type": "panel", "name": "home", "variables": {"title": ""},
                        "children": [{"type": "text", "name": "pageTitle", "text": "{title}"},
                                     {"type": "button", "name": "homeButton", "text": "Go"}]}})");
    return std::make_unique<HomePageState>(hm::ui::ViewReference::Of<HomePageView>(view));
}

class HeaderStubState final : public hm::ui::ViewState<Widgets::MainMenuHeaderPanelWidget> {
public:
    using ViewState::ViewState;
};

class HeaderStubView final : public hm::ui::ViewOf<HeaderStubState> {
protected:
    // The stub template has neither variables nor content, so there is nothing to fill in.
    void Render(HeaderStubState&) override {}
};

class OfferCardState final : public hm::ui::ViewState<Widgets::StoreRealPurchaseWidget> {
public:
    using ViewState::ViewState;
};

class OfferCardView final : public hm::ui::ViewOf<OfferCardState> {
protected:
    // Writes the key as text so that a test can tell from the display which offer a card stands
    // for.
    void Render(OfferCardState& state) override { Node("offerKey").SetText(state.Widget().StoreItemKey); }
};

class FlowFixture : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        std::map<std::string, nlohmann::json> assets = ExtraAssets();
        // Set after ExtraAssets(), so it replaces an entry of the same name there. A test that
        // needs other modules overrides RootModules() instead.
        assets["CompositionRoot"] = {{"type", "ScriptableCompositionRoot"}, {"modules", RootModules()}};
        ASSERT_TRUE(Boot(GameAssets(std::move(assets))));
        // Has to follow Boot, which installs the analytics module whose instance is used here.
        Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(analytics);

        // Clears factories an earlier test may have left, before this test's own are registered.
        hm::ui::StateProvider::Reset();
        const auto alertView = views.Get(Views::Alerts::AlertView::kTemplateName);
        // Each factory captures its template by value, since it runs later, when the widget is
        // mounted and these locals are gone.
        hm::ui::StateProvider::Register<Widgets::Alerts::AlertWidget>([alertView] {
            return std::make_unique<Widgets::Alerts::AlertState>(hm::ui::ViewReference::Of<Views::Alerts::AlertView>(alertView));
        });
        const auto processingView = views.Get(Views::ProcessingView::kTemplateName);
        hm::ui::StateProvider::Register<Widgets::ProcessingWidget>([processingView] {
            return std::make_unique<Widgets::ProcessingState>(hm::ui::ViewReference::Of<Views::ProcessingView>(processingView));
        });
        const auto overlayView = views.Get(Views::OverlayView::kTemplateName);
        hm::ui::StateProvider::Register<Widgets::OverlayWidget>([overlayView] {
            return std::make_unique<Widgets::OverlayState>(hm::ui::ViewReference::Of<Views::OverlayView>(overlayView));
        });
        const auto header = hm::ui::ViewTemplate::Parse("HeaderStub", R"({"root": {"type": "panel", "name": "header"}})");
        hm::ui::StateProvider::Register<Widgets::MainMenuHeaderPanelWidget>(
            [header] { return std::make_unique<HeaderStubState>(hm::ui::ViewReference::Of<HeaderStubView>(header)); });
        const auto offer = hm::ui::ViewTemplate::Parse(
            "OfferCard", R"({"root": {"type": "panel", "name": "offer", "size": [300, 300],
                              "children": [{"type": "text", "name": "offerKey"}]}})");
        hm::ui::StateProvider::Register<Widgets::StoreRealPurchaseWidget>(
            [offer] { return std::make_unique<OfferCardState>(hm::ui::ViewReference::Of<OfferCardView>(offer)); });

        // The app is tied to the lifetime of `app`, which TearDown ends, and `rootKey` is how
        // Root() finds the navigator state afterwards.
        ui.Panel().RunApp(hm::ui::Keyed<hm::ui::Navigator>(
                              rootKey, hm::ui::Navigator::Setup{
                                           .initialRoute = "home",
                                           .routes = {{"home", [] {
                                                           return hm::ui::PlainRoute({"home"}, [](hm::ui::BuildContext&) {
                                                               return std::make_shared<HomePage>("Home");
                                                           });
                                                       }}}}),
                          app.Lifetime());
        // One frame before the test body starts, so that the home page is up and Root() has a
        // state to return.
        Frame();
    }
    void TearDown() override {
        // The app ends first, while the factories, the world and the modules its screens may use
        // still exist.
        app.Dispose();
        hm::ui::StateProvider::Reset();
        hm::ecs::World::ResetDefault();
        ModuleRun::TearDown();
    }

    // Dereferences the key's current state without a check, so call it only while the navigator is
    // mounted.
    hm::ui::NavigatorState& Root() const { return *rootKey.CurrentState(); }
    // The modules the test's composition root installs, and assets served before the game's.
    virtual std::vector<std::string> RootModules() const { return {"modules/Analytics"}; }
    virtual std::map<std::string, nlohmann::json> ExtraAssets() const { return {}; }

    // Only the game clock is scaled. With `timeScale` 0 a frame adds nothing to `time` but still
    // adds 1/60 s to `unscaledTime`, and the screens are stepped by the real seconds. Tasks run
    // first, then the worlds, then the UI, so a screen shows what the tasks and systems did in the
    // same frame.
    void Frame(float seconds = kFrame, float timeScale = 1) {
        time.frameCount += 1;
        time.deltaTime = seconds * timeScale;
        time.unscaledDeltaTime = seconds;
        time.time += time.deltaTime;
        time.unscaledTime += seconds;
        hm::tasks::Scheduler::Update(time);
        UpdateWorlds(time.deltaTime);
        ui.Frame(seconds);
    }
    // The game's systems of a frame, between the tasks and the screens, as the game runs them.
    virtual void UpdateWorlds(float deltaTime) { (void)deltaTime; }
    void Frames(int count, float timeScale = 1) {
        for (int i = 0; i < count; ++i) Frame(kFrame, timeScale);
    }
    // Whole frames until `seconds` of real time have passed.
    void RunFor(double seconds, float timeScale = 1) {
        // The small margin keeps rounding in the summed frame times from costing an extra frame.
        // Counting unscaled time lets the loop end even at `timeScale` 0. Frames stay whole, so
        // RunFor(0.02) runs two and passes about 0.033 s.
        const double end = time.unscaledTime + seconds - 1e-6;
        while (time.unscaledTime < end) Frame(kFrame, timeScale);
    }

    size_t ShownCount(std::string_view templateName) const {
        size_t count = 0;
        // Adds 1 for a view that is both shown and made from the template; views that exist but
        // are hidden do not count.
        for (const auto& view : screen.Views()) count += view.shown && view.templateName == templateName;
        return count;
    }
    // Names of the events the hub was handed, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& sent : analytics->sent) names.push_back(sent.name);
        return names;
    }
    // "name route/action" or "name placement/button" of every UI event sent so far.
    std::vector<std::string> UiEvents() const {
        std::vector<std::string> events;
        for (const auto& sent : analytics->sent) {
            // The filter comes before the arguments are read: the lines below expect a first
            // argument with a nested one inside, which other events need not have.
            if (sent.name != "navigation" && sent.name != "click") continue;
            const auto& top = sent.args->front();
            events.push_back(sent.name + " " + top.Value() + "/" + top.InnerArgs()->front().Value());
        }
        return events;
    }
    // Whether a full-box fill of `color` is shown (a flow's background page).
    bool ShowsFill(hm::ui::Color color) const {
        struct Finder final : hm::ui::DisplayVisitor {
            hm::ui::Color color;
            bool found = false;
            bool EnterLayout(const hm::ui::Element&, const hm::ui::LayoutWidget& layout,
                             const hm::ui::DisplayContext& context) override {
                // A hidden element ends the walk into its children, so a fill inside a hidden page
                // is not found.
                if (!context.shown) return false;
                // A match at opacity 0 is ignored, but its children are still visited.
                if (layout.Fill() == color && context.opacity > 0) found = true;
                return true;
            }
        } finder;
        finder.color = color;
        hm::ui::WalkDisplay(ui, finder);
        return finder.found;
    }
    std::string Errors() const {
        std::string text;
        // Warnings count as errors here, so an empty result means that nothing at warning level or
        // above was logged.
        for (const auto& record : log->Records())
            if (record.level >= hm::core::LogLevel::Warning) text += record.message + "\n";
        return text;
    }

    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    // Shared with the analytics hub, so the fixture can read what was sent through its own
    // pointer.
    std::shared_ptr<hm::test::RecordingAdapter> analytics = std::make_shared<hm::test::RecordingAdapter>();
    hm::ui::GlobalKey<hm::ui::NavigatorState> rootKey{"root"};
    hm::ui::UiRuntime ui;
    // Built on `ui`, so it has to be declared after it.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    // Carried from frame to frame for the whole test; Frame() advances it and RunFor() measures
    // against it.
    hm::tasks::FrameTime time;
};

}  // namespace BWK::Hollowmere::UI::Code::Testing

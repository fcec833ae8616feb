/*
 * Runs the real widget and its state and reads the outcome back from a recording of the UI. Mount
 * builds the widget and runs it under the lifetime of app; a test then acts through screen or
 * State(), draws a frame with ui and looks at nodes through Shown. Callbacks append to one list in
 * the order they fire, so a single comparison checks both what was raised and when. Mount has to
 * come before State or Shown, which throw with a dump of the screen when it is absent.
 */
#pragma once
// A consent screen mounted the way the boot mounts it, over the game's own template, with a
// headless engine for the links it opens. Every callback of the widget is written to `events`.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/reactive/Lifetime.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "ui/menu/consent/ConsentState.h"
#include "ui/menu/consent/ConsentWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

inline std::unique_ptr<hm::engine::Engine> MakeHeadlessEngine() {
    hm::engine::EngineOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    return std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
}

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds of a UI frame

class ConsentScreenFixture : public ::testing::Test {
protected:

    ConsentScreenFixture() : templates(hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views")) {}
    // Dispose ends the mounted screen while the lists its callbacks write to still exist; the
    // reactive reset comes after it, with nothing left mounted under app.
    ~ConsentScreenFixture() override {
        app.Dispose();
        hm::reactive::ResetForTests();
    }

    void Mount() {
        auto widget = std::make_shared<ConsentWidget>(templates.Get(ConsentWidget::kTemplateName));
        widget->OnContinue = [this](const ConsentResult& result) {
            results.push_back(result);
            events.push_back("continue");
        };
        widget->OnAgeSet = [this] { events.push_back("age set"); };
        widget->OnAdConsentChanged = [this](bool on) { events.push_back(on ? "ads on" : "ads off"); };
        widget->OnPolicyConsentChanged = [this](bool on) { events.push_back(on ? "policy on" : "policy off"); };
        // The count of opened links is taken at the moment of the callback, so a 0 on the first
        // press means the callback ran before the page was opened.
        widget->OnTermsOfUseOpened = [this] {
            events.push_back("terms opened after " + std::to_string(OpenedUrls().size()) + " links");
        };
        widget->OnPrivacyPolicyOpened = [this] {
            events.push_back("privacy opened after " + std::to_string(OpenedUrls().size()) + " links");
        };
        ui.Panel().RunApp(widget, app.Lifetime());
        ui.Frame(kFrame);
    }

    // The mounted screen's state, for actions no control can reach.
    ConsentState& State() const {
        // The view found here is local, but the returned reference goes through its state pointer
        // to the live state. A state of another type makes the cast throw std::bad_cast.
        const auto view = screen.FindView(ConsentWidget::kTemplateName);
        if (!view) throw std::runtime_error("no consent screen shown:\n" + screen.Dump());
        return const_cast<ConsentState&>(dynamic_cast<const ConsentState&>(*view->state));
    }
    // The reference points into view_, which the next call replaces, so use it before calling
    // again.
    const hm::ui::RecordedNode& Shown(const char* node) const {
        view_ = screen.FindView(ConsentWidget::kTemplateName);
        if (!view_ || !view_->Node(node))
            throw std::runtime_error(std::string("no node ") + node + ":\n" + screen.Dump());
        return *view_->Node(node);
    }
    const std::vector<std::string>& OpenedUrls() const { return engine->GetApplication().OpenedUrls(); }

    std::unique_ptr<hm::engine::Engine> engine = MakeHeadlessEngine();
    hm::ui::TemplateLibrary templates;
    hm::ui::UiRuntime ui;
    // Built on ui, so it is declared after it and destroyed before it.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    std::vector<std::string> events;
    std::vector<ConsentResult> results;

private:
    mutable std::optional<hm::ui::RecordedView> view_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent

/*
 * Logs the missing screen on mount, shows its name through the view context and turns a button
 * click into the page's callback. The click handler reads the callback through the current state
 * at click time, not when it subscribes.
 */
#include "ui/app/appflow/RoutePlaceholder.h"

#include "platform/core/Log.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/modules/UiViewTemplates.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

class RoutePlaceholderState final : public hm::ui::ViewState<RoutePlaceholderPage> {
public:
    using ViewState::ViewState;
    void InitState() override {
        ViewState::InitState();
        hm::core::Log::Warning("UI", "Screen '" + Widget().Screen + "' is not built yet");
    }
};

class RoutePlaceholderView final : public hm::ui::ViewOf<RoutePlaceholderState> {
protected:
    void Awake() override {
        Node("continueButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            // The callback is copied before the call: it may pop this route and destroy the page
            // holding the original. With no current state or an empty OnContinue, the click does
            // nothing.
            if (const RoutePlaceholderState* state = Current())
                if (const std::function<void()> next = state->Widget().OnContinue) next();
        });
    }
    void Render(RoutePlaceholderState& state) override { Context().TrySetString("screen", state.Widget().Screen); }
};

}  // namespace

std::unique_ptr<hm::ui::State> RoutePlaceholderPage::CreateState() {
    return std::make_unique<RoutePlaceholderState>(
        hm::ui::ViewReference::Of<RoutePlaceholderView>(UiViewTemplates::Get(kTemplateName)));
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

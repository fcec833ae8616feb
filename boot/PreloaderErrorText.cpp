/*
 * Shows one error text on a UI panel through a small stateful widget. SetText ends the lifetime of
 * the widget shown before and runs a new one, which carries its own copy of the text, under a new
 * lifetime. The view copies that text into its template variable when it renders.
 */
#include "boot/PreloaderErrorText.h"

#include <memory>

#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

class ErrorWidget final : public hm::ui::StatefulWidget {
public:
    ErrorWidget(hm::ui::ViewTemplatePtr view, std::string text) : view_(std::move(view)), text_(std::move(text)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    const std::string& Text() const { return text_; }

private:
    hm::ui::ViewTemplatePtr view_;
    std::string text_;
};

class ErrorState final : public hm::ui::ViewState<ErrorWidget> {
public:
    using ViewState::ViewState;
};

class ErrorView final : public hm::ui::ViewOf<ErrorState> {
protected:
    void Render(ErrorState& state) override {
        Context().TrySetString(PreloaderErrorText::kMessage, state.Widget().Text());
    }
};

std::unique_ptr<hm::ui::State> ErrorWidget::CreateState() {
    return std::make_unique<ErrorState>(hm::ui::ViewReference::Of<ErrorView>(view_));
}

}  // namespace

PreloaderErrorText::~PreloaderErrorText() { shown_.Dispose(); }

void PreloaderErrorText::SetText(std::string text) {
    text_ = std::move(text);
    // Comes before the null check, so an earlier text goes away even when nothing new can be
    // shown.
    shown_.Dispose();
    if (!panel_ || !view_) return;
    // The old controller has just been disposed, so the new widget needs one whose lifetime is
    // still running.
    shown_ = hm::reactive::LifetimeController();
    panel_->RunApp(std::make_shared<ErrorWidget>(view_, text_), shown_.Lifetime());
}

void PreloaderErrorText::OnDestroy() { shown_.Dispose(); }

}  // namespace BWK::Hollowmere::Scripts::Legacy

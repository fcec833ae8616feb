/*
 * Turns a list of running shows into one number on screen. Open and Tick change the remaining
 * times, UpdateCountdown puts the longest into `secondsLeft_`, and the view's Render copies that
 * into the template's variable. The first Open starts both the ticker and the widget; the Close
 * that empties the list stops both, so `onScreen_` is set exactly while the ticker runs.
 */
#include "ui/app/DummyAdvertOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kSecondsVariable = "seconds";
constexpr double kMostShownSeconds = 1e9;  // keeps the cast to int defined for absurd lengths

class OverlayWidget final : public hm::ui::StatefulWidget {
public:
    OverlayWidget(hm::ui::ViewTemplatePtr view, hm::reactive::Atom<int> secondsLeft)
        : view_(std::move(view)), secondsLeft_(std::move(secondsLeft)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    const hm::reactive::Atom<int>& SecondsLeft() const { return secondsLeft_; }

private:
    hm::ui::ViewTemplatePtr view_;
    hm::reactive::Atom<int> secondsLeft_;
};

class OverlayState final : public hm::ui::ViewState<OverlayWidget> {
public:
    using ViewState::ViewState;
    // A tracked read, unlike the header's UntrackedValue(), so a new number makes the view render
    // again.
    int SecondsLeft() const { return Widget().SecondsLeft().Value(); }
};

class OverlayView final : public hm::ui::ViewOf<OverlayState> {
protected:
    void Awake() override {
        Node("advertCountdown", hm::ui::NodeKind::Text);
        // Checked once when the view wakes, so a template without the variable fails here and not
        // as a panel with no number.
        if (!Context().Find(kSecondsVariable))
            throw hm::core::InvalidOperationException("View template '" + Name() + "' has no variable 'seconds'");
    }
    void Render(OverlayState& state) override {
        Context().TrySetString(kSecondsVariable, std::to_string(state.SecondsLeft()));
    }
};

std::unique_ptr<hm::ui::State> OverlayWidget::CreateState() {
    return std::make_unique<OverlayState>(hm::ui::ViewReference::Of<OverlayView>(view_));
}

}  // namespace

DummyAdvertOverlay::DummyAdvertOverlay(hm::ui::UiRuntime& ui, hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view)
    : ui_(ui), panel_(panel), view_(std::move(view)) {
    if (!view_) throw hm::core::ArgumentNullException("view");
}

DummyAdvertOverlay::~DummyAdvertOverlay() {
    // The runtime holds a plain pointer to this object, so it has to come off the ticker list
    // before the object goes.
    ui_.RemoveTicker(this);
    if (onScreen_) onScreen_->Dispose();
}

void DummyAdvertOverlay::Open(int showId, std::string_view /*adType*/, double seconds) {
    // Written as a negation to catch NaN as well: NaN > 0 is false, so it becomes 0, as -3 does.
    if (!(seconds > 0)) seconds = 0;
    const auto found = std::find_if(shows_.begin(), shows_.end(), [showId](const Show& s) { return s.id == showId; });
    if (found != shows_.end()) found->remaining = seconds;
    else shows_.push_back(Show{showId, seconds});
    // Comes before RunApp, so the first picture already has the right number.
    UpdateCountdown();
    if (onScreen_) return;
    onScreen_ = std::make_unique<hm::reactive::LifetimeController>();
    ui_.AddTicker(this);
    panel_.RunApp(std::make_shared<OverlayWidget>(view_, secondsLeft_), onScreen_->Lifetime());
}

void DummyAdvertOverlay::Close(int showId) {
    std::erase_if(shows_, [showId](const Show& s) { return s.id == showId; });
    if (!shows_.empty()) {
        UpdateCountdown();
        return;
    }
    if (!onScreen_) return;
    ui_.RemoveTicker(this);
    // `onScreen_` is emptied before the disposal, so the overlay already counts as down while its
    // widget is being removed.
    const std::unique_ptr<hm::reactive::LifetimeController> screen = std::move(onScreen_);
    screen->Dispose();
}

void DummyAdvertOverlay::Tick(float unscaledDeltaTime) {
    // Stops at 0 but keeps the show in the list; only Close removes it.
    for (Show& show : shows_) show.remaining = std::max(0.0, show.remaining - static_cast<double>(unscaledDeltaTime));
    UpdateCountdown();
}

void DummyAdvertOverlay::UpdateCountdown() {
    double longest = 0;
    for (const Show& show : shows_) longest = std::max(longest, show.remaining);
    // Rounds up, so 0 appears only when no time is left: shows with 2.5 and 4.2 seconds to go give
    // 5.
    secondsLeft_.SetValue(static_cast<int>(std::ceil(std::min(longest, kMostShownSeconds))));
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

/*
 * Runs the rate-us popup: votes and opinions go to the rate-us system, and its boolean answers
 * decide whether the popup closes or shows another part. The two atoms hold what the view
 * displays, and closed_ makes closing final for all three actions.
 */
#include "ui/menu/rate_us/RateUsState.h"

#include <functional>

#include "meta/rateus/RateUsSystem.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.RateUsState::";

}  // namespace

using Analytics::AnalyticsNavigationEventAction;

RateUsState::RateUsState(hm::ui::ViewReference view, ECS::Code::RateUs::RateUsSystem& rateUsSystem)
    : ViewState(std::move(view)),
      rateUsSystem_(rateUsSystem),
      needOpinion_(std::string(kDebugPrefix) + "NeedOpinion", false),
      needWarning_(std::string(kDebugPrefix) + "NeedWarning", false) {}

void RateUsState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void RateUsState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void RateUsState::Close() {
    // A second tap while the popup fades out must not vote or close twice.
    if (closed_) return;
    // Set before the calls below, so a re-entrant Close started by either of them returns at once.
    closed_ = true;
    rateUsSystem_.OnClose();
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

void RateUsState::SelectStar(std::int32_t star) {
    if (closed_) return;
    const bool final = rateUsSystem_.OnStarVoted(star);
    // A vote that is not final, say 3 stars answered with false, turns the opinion part on and
    // leaves the popup open; a later final vote turns it off and closes.
    needOpinion_.SetValue(!final);
    if (final) Close();
}

void RateUsState::SendOpinion(const std::string& opinion) {
    if (closed_) return;
    const bool ok = rateUsSystem_.TrySendOpinion(opinion);
    // A successful retry also clears a warning left by an earlier refused text.
    needWarning_.SetValue(!ok);
    if (ok) Close();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

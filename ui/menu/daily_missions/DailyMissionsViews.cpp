/*
 * Connects the popup's four views to their template nodes and redraws them from their states.
 * Awake finds nodes, subscribes to clicks and builds the style set, so it has to run before
 * Render, which copies the state's values into the nodes. Clicks go back to the state through
 * Current(); a claim also redraws its row at once. The tooltip and the countdown change between
 * renders, one by a tween and the other by Update.
 */
#include "ui/menu/daily_missions/DailyMissionsViews.h"

#include <cstdio>

#include "foundation/styles/ViewStyleSet.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/core/UiFrame.h"
#include "platform/ui/views/ViewInstance.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Widgets::DailyMissionsTaskStatus;

constexpr const char* kDefaultStyle = "Default";

}  // namespace

// ---- DailyMissionsView ----

DailyMissionsView::DailyMissionsView() = default;
// The tween's functions hold a raw pointer to the tooltip node, so it must not run on once the
// view is gone.
DailyMissionsView::~DailyMissionsView() { tooltipTween_.Kill(); }

void DailyMissionsView::Awake() {
    for (const char* button : {"closeButton", "backgroundCloseButton"}) {
        Node(button, NodeKind::Button).OnClick().Subscribe([this] {
            if (Current()) Current()->Close();
        });
    }
    content_ = &Node("contentPanel", NodeKind::Host);
    tooltip_ = &Node("tooltip");
    Node("infoButton", NodeKind::Button).OnClick().Subscribe([this] {
        tooltip_->SetActive(true);
        ScaleTooltip(1.0f, kTooltipShowSeconds, hm::tween::Ease::OutCubic, false);
    });
    Node("tooltipCloseButton", NodeKind::Button).OnClick().Subscribe([this] {
        ScaleTooltip(0.0f, kTooltipHideSeconds, hm::tween::Ease::InCubic, true);
    });
    styles_ = StylesWithSlot(Root());
}

// Stops the running tween first, so that two never drive the same scale. Showing always restarts
// from 0, while hiding starts from the present scale: closed when it has grown to 0.6, the tooltip
// shrinks from 0.6 to 0.
void DailyMissionsView::ScaleTooltip(float to, float seconds, hm::tween::Ease ease, bool hideAtEnd) {
    tooltipTween_.Kill();
    if (!hideAtEnd) tooltip_->SetScale({0.0f, 0.0f});
    hm::ui::ViewNode* tooltip = tooltip_;
    tooltipTween_ = hm::tween::To([tooltip] { return tooltip->Scale().x; },
                                  [tooltip](const float& scale) { tooltip->SetScale({scale, scale}); }, to, seconds)
                        .SetEase(ease)
                        .SetUnscaled();
    // Hidden only when the tween completes; doing it earlier would cut off the shrinking.
    if (hideAtEnd) tooltipTween_.OnComplete([tooltip] { tooltip->SetActive(false); });
}

// A popup left with its tooltip open, or halfway through a tween, starts again with the tooltip
// hidden.
void DailyMissionsView::OnActivate() {
    tooltipTween_.Kill();
    tooltip_->SetActive(false);
}

void DailyMissionsView::OnDeactivate() { tooltipTween_.Kill(); }

void DailyMissionsView::Render(Widgets::IDailyMissionsState& state) {
    Show(*content_, state.Content());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

// ---- DailyMissionsTaskView ----

DailyMissionsTaskView::DailyMissionsTaskView() = default;
DailyMissionsTaskView::~DailyMissionsTaskView() = default;

// Copies the text between tags and puts the coloured number in place of each tag. "Win <value>
// games" with 3 gives "Win <color=#F5BA30>3</color> games". The search goes on in the source
// behind the tag, so inserted text is never searched; without a tag the whole description is
// returned unchanged.
std::string DailyMissionsTaskView::DescriptionText(const std::string& description, std::int32_t value) {
    const std::string tag = kValueTag;
    const std::string replacement = std::string("<color=") + kValueColor + ">" + std::to_string(value) + "</color>";
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = description.find(tag); at != std::string::npos; at = description.find(tag, from)) {
        text.append(description, from, at - from).append(replacement);
        from = at + tag.size();
    }
    return text.append(description, from, std::string::npos);
}

const char* DailyMissionsTaskView::PaletteName(DailyMissionsTaskStatus status) {
    switch (status) {
        case DailyMissionsTaskStatus::ReadyToClaim: return "ReadyToClaim";
        case DailyMissionsTaskStatus::Claimed: return "Claimed";
        case DailyMissionsTaskStatus::Missed: return "Missed";
        default: return "InProgress";
    }
}

void DailyMissionsTaskView::Awake() {
    Node("claimButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (!Current()) return;
        Current()->ClaimReward();
        // The claim changes the mission's status in the missions model, not in these nodes, so the
        // row is drawn again to show it.
        Render(*Current());
    });
    styles_ = StylesWithSlot(Root());
}

// A slot or preset the template lacks is skipped without an error, and the slot keeps the look it
// had. That also covers the empty style name of a row without a drop.
void DailyMissionsTaskView::ApplyPreset(std::string_view slot, std::string_view preset) {
    hm::ui::StyleSlot* style = FindStyle(slot);
    if (style == nullptr) return;
    if (const std::optional<std::size_t> index = style->IndexOf(preset)) style->Apply(*index);
}

void DailyMissionsTaskView::Render(Widgets::IDailyMissionsTaskState& state) {
    const DailyMissionsTaskStatus status = state.MissionStatus();
    Node("description", NodeKind::Text).SetText(DescriptionText(state.Description(), state.ConfigValue()));
    Node("missionName", NodeKind::Text).SetText(state.MissionName());
    Node("progress", NodeKind::Slider).SetValue(state.Progress());
    Node("inProgress").SetActive(status == DailyMissionsTaskStatus::InProgress);
    Node("completed").SetActive(status == DailyMissionsTaskStatus::ReadyToClaim);
    Node("claimed").SetActive(status == DailyMissionsTaskStatus::Claimed);
    Node("missed").SetActive(status == DailyMissionsTaskStatus::Missed);
    const char* palette = PaletteName(status);
    ApplyPreset("backgroundPalette", palette);
    ApplyPreset("rewardTextPalette", palette);
    // The unchecked icon stands for both statuses that can still lead to a claim, so four statuses
    // share three icons.
    const bool open = status == DailyMissionsTaskStatus::InProgress || status == DailyMissionsTaskStatus::ReadyToClaim;
    Node("uncheckedIcon").SetActive(open);
    Node("checkIcon").SetActive(status == DailyMissionsTaskStatus::Claimed);
    Node("missedIcon").SetActive(status == DailyMissionsTaskStatus::Missed);
    // Must come before the amount and the style are read, as both are taken from the drop built
    // here. A later claim pays this same drop, so the number shown is the one added.
    state.BuildDrop();
    Node("rewardAmount", NodeKind::Text).SetText(std::to_string(state.RewardAmount()));
    ApplyPreset("rewardStyle", state.RewardStyle());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

// ---- DailyMissionsTimeLeftView ----

DailyMissionsTimeLeftView::DailyMissionsTimeLeftView() = default;
DailyMissionsTimeLeftView::~DailyMissionsTimeLeftView() = default;

// Each part is a remainder, which drops whole days: 90061 seconds are 1 day, 1 hour, 1 minute and
// 1 second, and give "01:01:01".
std::string DailyMissionsTimeLeftView::Format(Widgets::DailyMissionsInitializer::TimeSpan span) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // The remainder of a negative number is negative in C++, so the sign is removed first: -5
    // seconds give "00:00:05".
    const std::int64_t total = seconds < 0 ? -seconds : seconds;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(total / 3600 % 24), static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60));
    return text;
}

void DailyMissionsTimeLeftView::Awake() {
    label_ = &Node("timeLeft", NodeKind::Text);
    styles_ = StylesWithSlot(Root());
}

// There is no frame time here to plan from, so a flag asks Render to fill the label at once and
// the next Update to restart the timing.
void DailyMissionsTimeLeftView::OnActivate() { pending_ = true; }

void DailyMissionsTimeLeftView::Render(Widgets::IDailyMissionsTimeLeftState&) {
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
    if (pending_) Refresh();
}

void DailyMissionsTimeLeftView::Update(const hm::ui::UiFrame& frame) {
    if (pending_) {
        // Makes the comparison below pass in this same frame, whatever time was left from an
        // earlier showing.
        nextRefresh_ = frame.unscaledTime;
        pending_ = false;
    }
    if (frame.unscaledTime < nextRefresh_) return;
    nextRefresh_ = frame.unscaledTime + kRefreshSeconds;
    Refresh();
}

void DailyMissionsTimeLeftView::Refresh() {
    if (Current()) label_->SetText(Format(Current()->TimeLeft()));
}

// ---- DailyMissionsStreakView ----

DailyMissionsStreakView::DailyMissionsStreakView() = default;
DailyMissionsStreakView::~DailyMissionsStreakView() = default;

// The template decides how many toggles there are. Numbering must have no gap: with check0, check1
// and check3, only the first two are found.
void DailyMissionsStreakView::Awake() {
    for (int i = 0;; ++i) {
        hm::ui::ViewNode* check = FindNode("check" + std::to_string(i));
        if (check == nullptr) break;
        checks_.push_back(check);
    }
    styles_ = StylesWithSlot(Root());
}

void DailyMissionsStreakView::Render(Widgets::IDailyMissionsStreakState& state) {
    const std::int32_t count = state.ChecksCount();
    // The index is cast to signed so that a negative count turns every toggle off rather than
    // comparing as a huge unsigned number. A count above the number of toggles turns all of them
    // on.
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->SetIsOn(static_cast<std::int32_t>(i) < count);
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views

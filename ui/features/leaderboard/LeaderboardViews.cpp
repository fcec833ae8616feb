/*
 * Binds the leaderboard's view nodes, found by name, to the states behind them. Awake subscribes
 * the buttons, and their handlers ask for the current state at the time of the click; Render
 * copies texts, child content and style presets from the state into the nodes. The main view also
 * keeps things of its own: which of two panels shows, the tooltip's tween and a countdown that
 * Update refreshes at intervals. Row looks are decided by LeaderboardEntryLook and only applied
 * here.
 */
#include "ui/features/leaderboard/LeaderboardViews.h"

#include <chrono>
#include <cstdio>

#include "platform/tween/Tweens.h"
#include "platform/ui/core/UiFrame.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/ViewInstance.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Widgets::LeaderboardEntryLook;

// Continues behind the inserted value, so the replacement text is never searched for the tag.
std::string ReplaceValue(std::string text, const std::string& value) {
    const std::string tag = "<value>";
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size())) text.replace(at, tag.size(), value);
    return text;
}

}  // namespace

// An unknown slot or preset name changes nothing, so the node keeps the look it had.
void ApplyLeaderboardPreset(hm::ui::ViewNode& root, std::string_view slot, std::string_view preset) {
    hm::ui::StyleSlot* style = root.FindStyle(slot);
    if (style == nullptr) return;
    if (const std::optional<std::size_t> index = style->IndexOf(preset)) style->Apply(*index);
}

// ---- LeaderboardView ----

LeaderboardView::~LeaderboardView() { tooltipTween_.Kill(); }

LeaderboardView::TimerText LeaderboardView::FormatTimer(Widgets::LeaderboardInitializer::TimeSpan timeLeft,
                                                        Widgets::LeaderboardInitializer::TimeSpan untilNext) {
    // While time is left the countdown runs to the end of the challenge, otherwise to the start of
    // the next. 90061 seconds give one day and "01:01:01", with the singular day text in front;
    // 86399 give just "23:59:59".
    const bool open = timeLeft.count() > 0;
    TimerText timer{.labelKey = open ? "Challenge_Remaining_Time" : "Challenge_Next_Starts_In", .text = {}};
    // Fractions of a second are cut off, and a negative span counts as 0, so the clock shows
    // "00:00:00" and never a minus sign.
    const std::int64_t seconds = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(open ? timeLeft : untilNext).count());
    const std::int64_t days = seconds / 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    if (days >= 1)
        timer.text = ReplaceValue(hm::ui::Localization::Localize(days > 1 ? "Challenge_Days_Remaining" : "Challenge_Day_Remaining"),
                                  std::to_string(days)) + " ";
    timer.text += clock;
    return timer;
}

void LeaderboardView::Awake() {
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    Node("rewardsButton", NodeKind::Button).OnClick().Subscribe([this] {
        // One button serves both ways: it opens the rewards and, relabelled by ShowPanels, leads
        // back to the ranking.
        showRewards_ = !showRewards_;
        ShowPanels();
    });
    Node("infoButton", NodeKind::Button).OnClick().Subscribe([this] {
        // The node must be active before it grows, because ScaleTooltip only ever switches it off.
        Node("tooltip").SetActive(true);
        ScaleTooltip(1.0f, kTooltipShowSeconds, hm::tween::Ease::OutCubic, false);
    });
    Node("tooltipCloseButton", NodeKind::Button).OnClick().Subscribe([this] {
        ScaleTooltip(0.0f, kTooltipHideSeconds, hm::tween::Ease::InCubic, true);
    });
}

void LeaderboardView::ScaleTooltip(float to, float seconds, hm::tween::Ease ease, bool hideAtEnd) {
    // Ends the previous tween first, so that showing and hiding never drive the scale at the same
    // time.
    tooltipTween_.Kill();
    hm::ui::ViewNode* tooltip = &Node("tooltip");
    // Showing starts from nothing. Hiding keeps the present scale, so a tooltip closed halfway
    // shrinks from the size it had reached.
    if (!hideAtEnd) tooltip->SetScale({0.0f, 0.0f});
    tooltipTween_ = hm::tween::To([tooltip] { return tooltip->Scale().x; },
                                  [tooltip](const float& scale) { tooltip->SetScale({scale, scale}); }, to, seconds)
                        .SetEase(ease)
                        .SetUnscaled();
    // Switched off only once it has shrunk; doing so at the start would hide the animation.
    if (hideAtEnd) tooltipTween_.OnComplete([tooltip] { tooltip->SetActive(false); });
}

void LeaderboardView::OnActivate() {
    showRewards_ = false;  // each opening starts on the ranking
    // Makes the next Render and the first Update refresh the timer at once, whatever time an
    // earlier opening had left in nextRefresh_.
    refreshPending_ = true;
    tooltipTween_.Kill();
    // The hide tween may have been stopped before it could switch the tooltip off, so that is done
    // here.
    Node("tooltip").SetActive(false);
    ShowPanels();
}

void LeaderboardView::OnDeactivate() { tooltipTween_.Kill(); }

void LeaderboardView::ShowPanels() {
    // Both groups follow the one flag, so exactly one of them is active.
    Node("rankingGroup").SetActive(!showRewards_);
    Node("rewardsGroup").SetActive(showRewards_);
    // Both are localized by their nodes.
    Node("rewardsButton", NodeKind::Button).SetText(showRewards_ ? "Leaderboard_Go_Back" : "Leaderboard_Check_Rewards");
    Node("title", NodeKind::Text).SetText(showRewards_ ? "Leaderboard_Rewards_Title" : "Leaderboard_Title");
}

void LeaderboardView::Render(Widgets::ILeaderboardState& state) {
    Show(Node("rankingPanel", NodeKind::Host), state.LeaderboardListContent());
    Show(Node("rewardsPanel", NodeKind::Host), state.RewardsDetailsContent());
    Show(Node("playerEntryPanel", NodeKind::Host), state.PlayerEntryContent());
    Node("challengeName", NodeKind::Text).SetText(state.GetChallengeName());
    Node("challengeDescription", NodeKind::Text).SetText(state.GetChallengeDescription());
    // Fills the timer before the first Update has run. Later renders skip this and leave the timer
    // to Update's schedule.
    if (refreshPending_) RefreshTimer();
}

void LeaderboardView::Update(const hm::ui::UiFrame& frame) {
    if (refreshPending_) {
        nextRefresh_ = frame.unscaledTime;
        refreshPending_ = false;
    }
    if (frame.unscaledTime < nextRefresh_) return;
    // Counted from this frame and not from the planned time, so a long pause leads to one refresh
    // and not a series of them.
    nextRefresh_ = frame.unscaledTime + kRefreshSeconds;
    RefreshTimer();
}

void LeaderboardView::RefreshTimer() {
    if (!Current()) return;
    const TimerText timer = FormatTimer(Current()->GetTimeLeft(), Current()->GetTimeSpanUntilNextChallenge());
    Node("timerLabel", NodeKind::Text).SetText(timer.labelKey);  // localized by the node
    Node("timer", NodeKind::Text).SetText(timer.text);
}

// ---- Rows ----

void LeaderboardEntryView::Render(Widgets::ILeaderboardEntryState& state) {
    const LeaderboardEntryLook look = LeaderboardEntryLook::Of(state);
    Node("name", NodeKind::Text).SetText(look.name);
    Node("position", NodeKind::Text).SetText(look.position);
    Node("score", NodeKind::Text).SetText(look.score);
    ApplyLeaderboardPreset(Root(), "background", look.background);
    ApplyLeaderboardPreset(Root(), "medal", look.medal);
    ApplyLeaderboardPreset(Root(), "challenge", state.ChallengeId());
}

void LeaderboardRewardsRowView::Render(Widgets::ILeaderboardRewardsRowState& state) {
    // Already counted from 1, unlike a board entry's position: 2 gives "Top2" for both looks, 4
    // gives "Even" and "Plain".
    const std::int32_t p = state.Position();
    ApplyLeaderboardPreset(Root(), "background", LeaderboardEntryLook::PodiumStyle(p, p % 2 != 0 ? "Odd" : "Even"));
    ApplyLeaderboardPreset(Root(), "medal", LeaderboardEntryLook::PodiumStyle(p, "Plain"));
    Node("position", NodeKind::Text).SetText(std::to_string(p));
    Show(Node("rewards", NodeKind::Host), state.RewardState());
    const std::vector<Velloran::DropSystem::Drop> chests = state.ChestDrops();
    Node("chests").SetActive(!chests.empty());
    // These node names are also item keys, compared as a whole. Each is switched on or off on
    // every render, so a chest from an earlier render does not stay visible.
    for (const char* key : kChestKeys) {
        const bool shown = std::any_of(chests.begin(), chests.end(), [key](const auto& drop) { return drop.ItemKey() == key; });
        Node(key).SetActive(shown);
    }
}

void LeaderboardCurrencyRewardView::Render(Widgets::ILeaderboardCurrencyRewardState& state) {
    Node("amount", NodeKind::Text).SetText(state.Amount());
    ApplyLeaderboardPreset(Root(), "resource", state.Style());
}

// ---- Popups ----

void LeaderboardResultsView::Awake() {
    Node("claimButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->ClaimRewards();
    });
}

void LeaderboardResultsView::Render(Widgets::ILeaderboardResultsState& state) { Show(Node("rewardPanel", NodeKind::Host), state.RewardsRowState()); }

void DisplayNameInputView::Awake() {
    hm::ui::ViewNode& input = Node("nameInput", NodeKind::InputField);
    Node("acceptButton", NodeKind::Button).OnClick().Subscribe([this, &input] { SubmitName(input.Text()); });
    input.OnTextSubmitted().Subscribe([this](const std::string& text) { SubmitName(text); });
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    // SubmitName treats this flag as its "no request under way" mark, so it has to start out true.
    Node("acceptButton").SetInteractable(true);
}

void DisplayNameInputView::OnActivate() { Node("status").SetActive(false); }

void DisplayNameInputView::SubmitName(const std::string& text) {
    hm::ui::ViewNode& accept = Node("acceptButton");
    // Text submitted from the input field does not pass through the button, so the button's state
    // is tested here to hold back a second request on that path too.
    if (!Current() || text.empty() || !accept.Interactable()) return;
    // Disabled before Submit, because a name that fails the local check is answered inside that
    // call; the callback's enabling must come last.
    accept.SetInteractable(false);
    Node("status").SetActive(false);
    hm::ui::ViewNode* acceptNode = &accept;
    hm::ui::ViewNode* status = &Node("status", NodeKind::Text);
    Current()->Submit(
        text, [acceptNode] { acceptNode->SetInteractable(true); },
        [acceptNode, status](const std::string& message) {
            status->SetText(message);
            status->SetActive(true);
            acceptNode->SetInteractable(true);
        });
}

// Nothing to copy from the state: the input field holds the text, and the Submit callbacks set the
// status.
void DisplayNameInputView::Render(Widgets::IDisplayNameInputState&) {}

}  // namespace BWK::Hollowmere::UI::Code::Views

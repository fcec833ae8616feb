#pragma once
// The views of the leaderboard's screens (templates in assets/views):
//
//   LeaderboardView            hosts "rankingPanel" (the ranking list), "rewardsPanel" (the
//                              rewards list) and "playerEntryPanel" (the pinned row); texts
//                              "title", "challengeName", "challengeDescription", "timerLabel",
//                              "timer"; panels "rankingGroup" and "rewardsGroup" (one shown);
//                              buttons "rewardsButton" (flips the panels), "closeButton", "infoButton" (shows "tooltip",
//                              growing from 0 in 0.15 s) and "tooltipCloseButton" (shrinks it in
//                              0.1 s and hides it). The timer is set every second while shown.
//   LeaderboardEntryView       texts "name", "position", "score"; style slots "background"
//                              (Top1, Top2, Top3, Player, Odd, Even), "medal" (Top1, Top2, Top3,
//                              Plain) and "challenge" (one preset per challenge id)
//   LeaderboardRewardsRowView  text "position"; host "rewards"; "chests" with the objects
//                              "Key_Wood_Chest", "Key_Silver_Chest", "Key_Gold_Chest"; style slots
//                              "background" (Top1-3, Odd, Even) and "medal" (Top1-3, Plain)
//   LeaderboardCurrencyRewardView  text "amount"; style slot "resource" (one preset per key)
//   LeaderboardResultsView     host "rewardPanel" (the row); text "positionText"; button "claimButton"
//   DisplayNameInputView       input "nameInput" (submitting it submits); buttons "acceptButton",
//                              "closeButton"; text "status" (hidden until an error)

#include <string>

#include "platform/tween/Tween.h"
#include "platform/ui/views/View.h"
#include "ui/features/leaderboard/LeaderboardStates.h"

namespace BWK::Hollowmere::UI::Code::Views {

// Applies a preset of a style slot when both exist.
void ApplyLeaderboardPreset(hm::ui::ViewNode& root, std::string_view slot, std::string_view preset);

class LeaderboardView final : public hm::ui::ViewOf<Widgets::ILeaderboardState> {
public:
    static constexpr double kRefreshSeconds = 1.0;  // real time between timer updates
    static constexpr float kTooltipShowSeconds = 0.15f, kTooltipHideSeconds = 0.1f;

    // The timer line: the localized label key and the span as "[<days text> ]hh:mm:ss".
    struct TimerText {
        std::string labelKey;
        std::string text;
    };
    static TimerText FormatTimer(Widgets::LeaderboardInitializer::TimeSpan timeLeft,
                                 Widgets::LeaderboardInitializer::TimeSpan untilNext);

    ~LeaderboardView() override;
    bool ShowsRewards() const { return showRewards_; }

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::ILeaderboardState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void ShowPanels();
    void RefreshTimer();
    void ScaleTooltip(float to, float seconds, hm::tween::Ease ease, bool hideAtEnd);

    bool showRewards_ = false;
    bool refreshPending_ = true;
    double nextRefresh_ = 0;
    hm::tween::Tween tooltipTween_;
};

class LeaderboardEntryView final : public hm::ui::ViewOf<Widgets::ILeaderboardEntryState> {
protected:
    void Render(Widgets::ILeaderboardEntryState& state) override;
};

class LeaderboardRewardsRowView final : public hm::ui::ViewOf<Widgets::ILeaderboardRewardsRowState> {
public:
    static constexpr const char* kChestKeys[] = {"Key_Wood_Chest", "Key_Silver_Chest", "Key_Gold_Chest"};

protected:
    void Render(Widgets::ILeaderboardRewardsRowState& state) override;
};

class LeaderboardCurrencyRewardView final : public hm::ui::ViewOf<Widgets::ILeaderboardCurrencyRewardState> {
protected:
    void Render(Widgets::ILeaderboardCurrencyRewardState& state) override;
};

class LeaderboardResultsView final : public hm::ui::ViewOf<Widgets::ILeaderboardResultsState> {
protected:
    void Awake() override;
    void Render(Widgets::ILeaderboardResultsState& state) override;
};

class DisplayNameInputView final : public hm::ui::ViewOf<Widgets::IDisplayNameInputState> {
protected:
    void Awake() override;
    void OnActivate() override;
    void Render(Widgets::IDisplayNameInputState& state) override;

private:
    void SubmitName(const std::string& text);
};

}  // namespace BWK::Hollowmere::UI::Code::Views

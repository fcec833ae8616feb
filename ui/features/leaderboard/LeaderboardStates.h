#pragma once
// The states of the leaderboard's screens (LeaderboardWidgets.h). The schedule, the board, the
// tiers and the rewards are LeaderboardInitializer's; these read them and call its claim.
//
// LeaderboardState: three children built once: the ranking list (a 700 x 150 spacer, one row per
// entry of the board with a score above 0, a 700 x 30 spacer after the third when there are more,
// a 700 x 40 spacer), the rewards list (the same frame around one row per reward threshold) and
// the player's pinned row (empty while the board has no entry of the player). When a finished
// challenge's reward waits, it opens the results popup kResultsDelaySeconds after it opens.
// Sends "navigation" leaderboard/open and leaderboard/close.
//
// LeaderboardResultsState: `ClaimRewards` closes the popup, hands the reward of the final
// position to the app flow's event drops (none: nothing shown) and marks the reward claimed, once:
// a second claim, or one with no reward waiting, does nothing.
//
// DisplayNameInputState: `Submit` checks the name (DisplayNameRules.h) and only then asks the back
// end; its answer sets the display-name global to the stored name, or reports the error by its code.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/leaderboard/LeaderboardInitializer.h"
#include "platform/sdk/GameBackend.h"
#include "platform/tasks/Task.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/leaderboard/DisplayNameRules.h"
#include "ui/features/leaderboard/LeaderboardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Leaderboard::LeaderboardInitializer;

// ---- The screen ----

class ILeaderboardState {
public:
    virtual ~ILeaderboardState() = default;
    virtual const hm::ui::ChildState& LeaderboardListContent() const = 0;
    virtual const hm::ui::ChildState& RewardsDetailsContent() const = 0;
    virtual const hm::ui::ChildState& PlayerEntryContent() const = 0;
    virtual void Close() = 0;
    virtual LeaderboardInitializer::TimeSpan GetTimeLeft() const = 0;
    virtual LeaderboardInitializer::TimeSpan GetTimeSpanUntilNextChallenge() const = 0;
    virtual std::string GetChallengeName() const = 0;
    virtual std::string GetChallengeDescription() const = 0;
};

class LeaderboardState final : public hm::ui::ViewState<LeaderboardWidget>, public ILeaderboardState {
public:
    static constexpr const char* kRoute = "leaderboard";
    static constexpr double kResultsDelaySeconds = 0.3;  // scaled time
    static constexpr float kListWidth = 700, kTopSpacer = 150, kPodiumSpacer = 30, kBottomSpacer = 40;  // layout units
    static constexpr std::size_t kPodium = 3;

    struct Setup {
        LeaderboardInitializer* leaderboard = nullptr;
        Skerrow::Globals::GlobalVariableString* kestavoPlayerId = nullptr;
        Skerrow::Globals::GlobalVariableString* kestavoDisplayName = nullptr;
        // Opens the results popup; empty: the app flow's.
        std::function<void()> showResults{};
    };

    LeaderboardState(hm::ui::ViewReference view, Setup setup);
    void InitState() override;
    void Dispose() override;

    const hm::ui::ChildState& LeaderboardListContent() const override { return list_; }
    const hm::ui::ChildState& RewardsDetailsContent() const override { return rewards_; }
    const hm::ui::ChildState& PlayerEntryContent() const override { return playerEntry_; }
    void Close() override;
    LeaderboardInitializer::TimeSpan GetTimeLeft() const override { return setup_.leaderboard->GetTimeLeft(); }
    LeaderboardInitializer::TimeSpan GetTimeSpanUntilNextChallenge() const override {
        return setup_.leaderboard->GetTimeSpanUntilNextChallenge();
    }
    std::string GetChallengeName() const override;
    std::string GetChallengeDescription() const override;

    // The rows of the two lists, as built (tests read them).
    hm::ui::WidgetPtr BuildList();
    hm::ui::WidgetPtr BuildRewards();
    hm::ui::WidgetPtr BuildPlayerEntry();

private:
    std::string ChallengeId() const;
    hm::tasks::Task<> OpenResultsSoon();

    Setup setup_;
    hm::ui::ChildState& list_;
    hm::ui::ChildState& rewards_;
    hm::ui::ChildState& playerEntry_;
};

// ---- One ranked player ----

class ILeaderboardEntryState {
public:
    virtual ~ILeaderboardEntryState() = default;
    virtual const hm::sdk::LeaderboardEntry& LeaderboardEntry() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual bool IsLocalPlayer() const = 0;
    virtual std::string ChallengeId() const = 0;
};

class LeaderboardEntryState final : public hm::ui::ViewState<LeaderboardEntryWidget>, public ILeaderboardEntryState {
public:
    using ViewState::ViewState;
    const hm::sdk::LeaderboardEntry& LeaderboardEntry() const override { return Widget().LeaderboardEntry; }
    std::string DisplayName() const override { return Widget().KestavoDisplayName; }
    bool IsLocalPlayer() const override { return Widget().IsLocalPlayer; }
    std::string ChallengeId() const override { return Widget().ChallengeId; }
};

// What an entry row shows: its name (escaped), position and score texts and its looks.
struct LeaderboardEntryLook {
    std::string name, position, score;
    std::string background;  // "Top1", "Top2", "Top3", "Player", "Odd" or "Even"
    std::string medal;       // "Top1", "Top2", "Top3" or "Plain"

    static LeaderboardEntryLook Of(const ILeaderboardEntryState& state);
    static std::string PodiumStyle(std::int32_t position, const char* otherwise);
};

// ---- A reward row and its currencies ----

class ILeaderboardRewardsRowState {
public:
    virtual ~ILeaderboardRewardsRowState() = default;
    virtual const hm::ui::ChildState& RewardState() const = 0;
    virtual std::int32_t Position() const = 0;
    virtual std::vector<Velloran::DropSystem::Drop> ChestDrops() const = 0;
};

class LeaderboardRewardsRowState final : public hm::ui::ViewState<LeaderboardRewardsRowWidget>, public ILeaderboardRewardsRowState {
public:
    static constexpr const char* kChestMark = "Chest";
    static constexpr float kCurrencySpacerWidth = 25, kCurrencySpacerHeight = 36;  // layout units

    LeaderboardRewardsRowState(hm::ui::ViewReference view, LeaderboardInitializer& leaderboard);
    const hm::ui::ChildState& RewardState() const override { return rewardState_; }
    std::int32_t Position() const override { return Widget().Position; }
    std::vector<Velloran::DropSystem::Drop> ChestDrops() const override;
    std::vector<Velloran::DropSystem::Drop> CurrencyDrops() const;
    hm::ui::WidgetPtr BuildRewards() const;

private:
    LeaderboardInitializer& leaderboard_;
    hm::ui::ChildState& rewardState_;
};

class ILeaderboardCurrencyRewardState {
public:
    virtual ~ILeaderboardCurrencyRewardState() = default;
    virtual std::string Style() const = 0;
    virtual std::string Amount() const = 0;
};

class LeaderboardCurrencyRewardState final : public hm::ui::ViewState<LeaderboardCurrencyRewardWidget>,
                                             public ILeaderboardCurrencyRewardState {
public:
    using ViewState::ViewState;
    std::string Style() const override { return Widget().ResourceKey; }
    std::string Amount() const override { return Widget().Amount; }
};

// ---- The results popup ----

class ILeaderboardResultsState {
public:
    virtual ~ILeaderboardResultsState() = default;
    virtual void ClaimRewards() = 0;
    virtual const hm::ui::ChildState& RewardsRowState() const = 0;
};

class LeaderboardResultsState final : public hm::ui::ViewState<LeaderboardResultsWidget>, public ILeaderboardResultsState {
public:
    static constexpr const char* kRoute = "leaderboard_rewards";
    struct Setup {
        LeaderboardInitializer* leaderboard = nullptr;
        // Shows and grants the drops; empty: the app flow's event drops.
        std::function<void(std::vector<Velloran::DropSystem::Drop>)> showEventDrops{};
    };

    LeaderboardResultsState(hm::ui::ViewReference view, Setup setup);
    void InitState() override;
    void Dispose() override;
    void ClaimRewards() override;
    const hm::ui::ChildState& RewardsRowState() const override { return row_; }
    std::int32_t ResultPosition() const { return position_; }

private:
    Setup setup_;
    std::int32_t position_;
    bool claimed_ = false;
    hm::ui::ChildState& row_;
};

// ---- The display-name input ----

class IDisplayNameInputState {
public:
    virtual ~IDisplayNameInputState() = default;
    virtual void Close() = 0;
    virtual void Submit(const std::string& inputText, std::function<void()> onSubmitSuccess,
                        std::function<void(const std::string&)> onSubmitError) = 0;
};

class DisplayNameInputState final : public hm::ui::ViewState<DisplayNameInputWidget>, public IDisplayNameInputState {
public:
    static constexpr const char* kRoute = "display_name_input";
    static constexpr const char* kBannedWordsAsset = "banned_nicknames";
    struct Setup {
        Skerrow::Globals::GlobalVariableString* kestavoDisplayName = nullptr;
        // The banned-word asset's text; empty: the text resource "banned_nicknames".
        std::function<std::string()> bannedWordsSource{};
        // Stores the name on the back end; empty: KestavoAuthentication::UpdateDisplayName.
        std::function<void(const std::string&, hm::sdk::BackendCallback<std::string>, hm::sdk::BackendErrorCallback)> updateDisplayName{};
    };

    DisplayNameInputState(hm::ui::ViewReference view, Setup setup);
    void InitState() override;
    void Dispose() override;
    void Close() override;
    void Submit(const std::string& inputText, std::function<void()> onSubmitSuccess,
                std::function<void(const std::string&)> onSubmitError) override;

    const std::vector<std::string>& BannedWords() const { return bannedWords_; }
    // The message key of a back-end error code.
    static const char* ErrorKey(hm::sdk::BackendErrorCode code);
    // The localized requirements text, "<min>" and "<max>" filled in.
    static std::string RequirementsText();

private:
    Setup setup_;
    std::vector<std::string> bannedWords_;
    std::function<void()> onSubmitSuccess_;
    std::function<void(const std::string&)> onSubmitError_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

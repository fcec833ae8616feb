#pragma once
// The leaderboard: repeating challenges from the remote-configuration schedule ("Leaderboards",
// LeaderboardConfig.h) in which the players of one tier compete on one measure, the player's
// score on the game back end (one statistic per tier, a new statistic version per challenge),
// and the reward of the final position of a finished challenge.
//
// An initializer of the leaderboard scene and the object the screens call. Once the server time
// is known (and the player has a back-end id and there is a usable schedule) it picks the current
// challenge, fetches the board, decides whether a reward is due and activates the tracker of the
// challenge (PostToLeaderboardSystem.h). Otherwise `IsWorking` stays false for the run.
//
//   assets/systems/LeaderboardInitializer.json:
//   {"type": "LeaderboardInitializer",
//    "completeLevelsChallengeSystem": "systems/CompleteLevelsChallengeSystem", ...  (one per challenge
//                                                                     id; absent: nothing counted)
//    "rewards": "systems/LeaderboardRewardsDefInitializer",
//    "currentPlayerLevel": "globals/LocationIndex", "lastPlayedLeaderboardTier": ..., "lastPlayedLeaderboardVersion": ...,
//    "currentChallengeScore": ..., "wasChallengeRewardClaimed": ..., "kestavoDisplayName": "globals/DisplayName",
//    "kestavoPlayerId": "globals/KestavoPlayerId", "leaderboardScoreUpdatedEvent": "globals/LeaderboardScoreUpdatedEvent"}
//
// Choices a caller can rely on:
// - A player who never joined a challenge (no saved tier) joins the current version; the first
//   version is not taken for one the player already played.
// - A board refresh keeps the higher of the saved and the back end's score within the joined
//   version: counts that have not reached the back end yet are kept for the next post.
// - The rewards are those of the tier the finished challenge was played in (the saved tier).
// Back-end errors are logged and change nothing. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/leaderboard/LeaderboardConfig.h"
#include "meta/leaderboard/LeaderboardRewardsDef.h"
#include "meta/leaderboard/LeaderboardScoreUpdatedEvent.h"
#include "meta/leaderboard/PostToLeaderboardSystem.h"
#include "meta/world/DateTimeUtils.h"
#include "platform/ecs/System.h"
#include "platform/reactive/Atom.h"
#include "platform/sdk/GameBackend.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

class LeaderboardRewardsDefInitializer;

class LeaderboardInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    using TimeSpan = DateTimeUtils::TimeSpan;
    using Drop = Velloran::DropSystem::Drop;
    using RewardDrops = std::vector<std::pair<std::int32_t, std::vector<Drop>>>;  // threshold -> drops, in table order

    static constexpr const char* kRemoteConfigKey = "Leaderboards";
    static constexpr const char* LEADERBOARD_LOW = "LEADERBOARD_LOW";
    static constexpr const char* LEADERBOARD_MID = "LEADERBOARD_MID";
    static constexpr const char* LEADERBOARD_HIGH = "LEADERBOARD_HIGH";
    static constexpr std::int32_t kMidFromLevel = 48;   // levels below play the low tier
    static constexpr std::int32_t kHighAboveLevel = 120;  // levels above play the high tier
    static constexpr int kTopCount = 50;                  // entries fetched from the top
    static constexpr const char* kHardCurrencyDropType = "hard_currency";

    struct Trackers {
        PostToLeaderboardSystem *completeLevelsChallengeSystem = nullptr, *collectBloodChallengeSystem = nullptr,
                                *collectBrainsChallengeSystem = nullptr, *collectBonesChallengeSystem = nullptr,
                                *killTargetsChallengeSystem = nullptr, *openChestsChallengeSystem = nullptr,
                                *purchaseUpgradesChallengeSystem = nullptr;
    };
    struct Setup {
        Trackers trackers{};
        Skerrow::Globals::GlobalVariableInt* currentPlayerLevel = nullptr;
        Skerrow::Globals::GlobalVariableString* lastPlayedLeaderboardTier = nullptr;
        Skerrow::Globals::GlobalVariableInt* lastPlayedLeaderboardVersion = nullptr;
        Skerrow::Globals::GlobalVariableInt* currentChallengeScore = nullptr;
        Skerrow::Globals::GlobalVariableBool* wasChallengeRewardClaimed = nullptr;
        Skerrow::Globals::GlobalVariableString* kestavoDisplayName = nullptr;
        Skerrow::Globals::GlobalVariableString* kestavoPlayerId = nullptr;
        LeaderboardScoreUpdatedEvent* leaderboardScoreUpdatedEvent = nullptr;
        // The reward rows in table order; empty: those of `rewards`.
        std::function<std::vector<LeaderboardRewardsDef>()> rewardRows{};
        const LeaderboardRewardsDefInitializer* rewards = nullptr;
        // The schedule's text; empty: the remote configuration's "Leaderboards".
        std::function<std::string()> configSource{};
        hm::sdk::IGameBackend* backend = nullptr;  // null: the back end the player logged in to
        // Calls back once the server time is known; empty: resets the publisher's server clock and
        // waits for it.
        std::function<void(std::function<void()>)> whenServerTimeReady{};
    };

    LeaderboardInitializer() = default;
    explicit LeaderboardInitializer(Setup setup) : setup_(std::move(setup)) {}
    ~LeaderboardInitializer() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;

    // ---- Read by the screens ----
    // Both are reactive: the main menu's button shows and marks itself when they change.
    bool IsWorking() const { return working_.Value(); }
    bool IsThereAnyPendingReward() const { return scheduledToClaimReward_.Value(); }
    std::int32_t GetResultPosition() const { return resultPosition_; }
    TimeSpan GetTimeLeft() const;
    TimeSpan GetTimeSpanUntilNextChallenge() const;
    std::int32_t GetChallengeGrossDuration() const;
    std::int64_t GetDaysSinceChallengeStart() const;
    const RewardDrops& GetAllRewardDrops();
    // The drops of the highest threshold not above `position` (1-based); empty below every one.
    std::vector<Drop> GetRewardDrops(std::int32_t position);
    void MarkRewardsAsClaimed();

    std::string GetPlayerTier() const;
    // The statistic the player posts to: the saved tier, else the current one.
    std::string GetLeaderboardName() const;
    bool IsChallengeStillOpen() const;
    bool IsInRewardsPeriod() const;
    bool HasParticipatedInCurrentLeaderboard() const;
    std::uint32_t CurrentLeaderboardVersion() const { return currentLeaderboardVersion_; }
    // The tracker of a challenge id (none for an unknown id).
    PostToLeaderboardSystem* TrackerOf(const std::string& challengeId) const;

    std::vector<hm::sdk::LeaderboardEntry> CurrentLeaderboard{};
    std::optional<hm::sdk::LeaderboardEntry> PlayerEntryInCurrentLeaderboard{};
    std::optional<LeaderboardChallengeConfig> CurrentChallengeConfig{};

private:
    void OnServerTimeReady();
    void SyncLeaderboard(std::function<void()> callback);
    void SetCurrentPlayerEntry(std::optional<hm::sdk::LeaderboardEntry> entry);
    void SetupCurrentChallenge();
    void PrepareRewardsForLatestChallengeResults();
    void ScheduleRewardsClaim(const std::optional<hm::sdk::LeaderboardEntry>& entry);
    void ActivateChallengeHandler();
    bool HasJoinedBefore() const;
    std::optional<std::int64_t> DayNumber() const;
    std::optional<TimeSpan> TimeSinceChallengeStarted() const;
    std::string ReadConfigText() const;
    hm::sdk::IGameBackend& Backend() const;
    void LogError(const char* what, const hm::sdk::BackendError& error) const;

    Setup setup_;
    std::map<std::string, PostToLeaderboardSystem*> challengeSystemsMap_;
    PostToLeaderboardSystem* activeTracker_ = nullptr;
    std::optional<LeaderboardConfig> leaderboardConfig_;
    std::uint32_t currentLeaderboardVersion_ = 0;
    hm::reactive::Atom<bool> working_{"LeaderboardInitializer.IsWorking", false};
    hm::reactive::Atom<bool> scheduledToClaimReward_{"LeaderboardInitializer.scheduledToClaimReward", false};
    std::int32_t resultPosition_ = 0;
    RewardDrops allRewardDrops_;
    std::string rewardDropsTier_;  // the tier allRewardDrops_ was built for; empty: not built
    Skerrow::Globals::BaseGlobalEvent<LeaderboardScoreUpdatedEventArgs>::Subscription scoreUpdated_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

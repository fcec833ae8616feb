#pragma once
// The counting and posting side of a leaderboard challenge: one update system per challenge
// kind. LeaderboardInitializer activates the one of the current challenge; from then on, while
// the player has a display name, it counts its events into the saved challenge score and posts
// the score to the game back end as the value of the tier's statistic.
//
// Posting (`PostAccumulatedScore`): nothing while a post is under way, after the challenge
// closed, with a score of 0, or when the score is the one the back end already has from this
// tracker's last post. Otherwise a save is requested, and after kPostDelaySeconds of scaled game
// time (a burst of events goes out as one post; frozen while the game is paused) the score of
// that moment is sent with the joined statistic version. kRefreshDelaySeconds after a success
// the score-updated event is raised (the leaderboard fetches the board). A failed post is
// logged and tried again kRetryDelaySeconds later, as long as the challenge is open: what was
// counted is never given up on (the board's refresh keeps the higher of the two scores).
//
// Trackers built on `CountingChallengeSystem<TEvent>` count every entry of their event's batch
// (`Amount`) and post either in the same frame or, with "postsAtLevelEnd", only in a frame in
// which the level-completed or back-to-city event was published. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/leaderboard/LeaderboardScoreUpdatedEvent.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/ecs/System.h"
#include "platform/sdk/GameBackend.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

class PostToLeaderboardSystem : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float kPostDelaySeconds = 2.0f;     // scaled time from the first count to the send
    static constexpr float kRefreshDelaySeconds = 2.0f;  // scaled time from a success to the refresh
    static constexpr float kRetryDelaySeconds = 30.0f;   // scaled time from a failure to the next try

    void Activate(std::function<bool()> isChallengeStillOpen, std::function<bool()> isCorrectlyAuthenticated,
                  std::string leaderboardName, Skerrow::Globals::GlobalVariableInt* currentChallengeScore,
                  LeaderboardScoreUpdatedEvent* leaderboardScoreUpdatedEvent,
                  Skerrow::Globals::GlobalVariableInt* lastPlayedLeaderboardVersion);
    void Deactivate() { isActive_ = false; }
    bool IsActive() const { return isActive_; }
    bool IsBusy() const { return busy_; }
    bool IsRetryPending() const { return retryIn_.has_value(); }
    const std::string& LeaderboardName() const { return leaderboardName_; }

    // Not owned; null: the back end the player logged in to.
    void SetBackend(hm::sdk::IGameBackend* backend) { backend_ = backend; }
    // Tests: the save request (default GlobalsSaveControl::Save).
    void SetSave(std::function<void()> save) { save_ = std::move(save); }

    void OnUpdate(float deltaTime) override;
    void IncrementScore(std::int32_t delta);
    void PostAccumulatedScore();

protected:
    virtual void DoUpdate() = 0;

private:
    void Send();
    hm::sdk::IGameBackend& Backend() const;

    bool isActive_ = false;
    bool busy_ = false;
    std::function<bool()> isChallengeStillOpen_{};
    std::function<bool()> isCorrectlyAuthenticated_{};
    std::string leaderboardName_{};
    Skerrow::Globals::GlobalVariableInt* currentChallengeScore_ = nullptr;
    LeaderboardScoreUpdatedEvent* leaderboardScoreUpdatedEvent_ = nullptr;
    Skerrow::Globals::GlobalVariableInt* lastPlayedLeaderboardVersion_ = nullptr;
    hm::sdk::IGameBackend* backend_ = nullptr;
    std::function<void()> save_{};
    // Countdowns in scaled seconds; none: not waiting.
    std::optional<float> sendIn_, refreshIn_, retryIn_;
    // What this tracker last got to the back end, and for which statistic version.
    std::optional<std::int32_t> postedScore_;
    std::int32_t postedVersion_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Counts the entries of one event's batch; see above.
template <class TEvent>
class CountingChallengeSystem : public PostToLeaderboardSystem {
public:
    using Args = typename TEvent::Args;

    CountingChallengeSystem() = default;
    // `levelCompleted` and `backToCity` are read only when `postsAtLevelEnd`.
    CountingChallengeSystem(TEvent* event, bool postsAtLevelEnd, LevelMap::LevelCompletedEvent* levelCompleted = nullptr,
                            LevelMap::BackToCityEvent* backToCity = nullptr)
        : event_(event), postsAtLevelEnd_(postsAtLevelEnd), levelCompleted_(levelCompleted), backToCity_(backToCity) {}

    void ReadFields(hm::engine::AssetReader& reader) override {
        using Skerrow::Globals::ScriptableGlobal;
        event_ = &ScriptableGlobal<TEvent>::Read(reader, "event");
        if (postsAtLevelEnd_) {
            levelCompleted_ = &ScriptableGlobal<LevelMap::LevelCompletedEvent>::Read(reader, "levelCompletedEvent");
            backToCity_ = &ScriptableGlobal<LevelMap::BackToCityEvent>::Read(reader, "backToCityEvent");
        }
        ReadSettings(reader);
    }

protected:
    explicit CountingChallengeSystem(bool postsAtLevelEnd) : postsAtLevelEnd_(postsAtLevelEnd) {}
    virtual void ReadSettings(hm::engine::AssetReader&) {}
    // What one entry adds; 0: nothing.
    virtual std::int32_t Amount(const Args&) { return 1; }

    void DoUpdate() override {
        const bool counted = event_ != nullptr && event_->IsPublished();
        if (counted)
            for (const Args& args : event_->BatchedChanges())
                if (const std::int32_t amount = Amount(args); amount != 0) IncrementScore(amount);
        if (!postsAtLevelEnd_) {
            if (counted) PostAccumulatedScore();
            return;
        }
        const bool levelEnded = (levelCompleted_ != nullptr && levelCompleted_->IsPublished()) ||
                                (backToCity_ != nullptr && backToCity_->IsPublished());
        if (levelEnded) PostAccumulatedScore();
    }

private:
    TEvent* event_ = nullptr;
    bool postsAtLevelEnd_ = false;
    LevelMap::LevelCompletedEvent* levelCompleted_ = nullptr;
    LevelMap::BackToCityEvent* backToCity_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

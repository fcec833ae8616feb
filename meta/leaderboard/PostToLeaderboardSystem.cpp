/*
 * Carries a counted score to the back end in timed steps driven by OnUpdate. Activate has to come
 * first, as it supplies the score and version variables. PostAccumulatedScore then sets busy_ and
 * starts the send countdown, Send makes the request, and its callbacks clear busy_ and start
 * either the refresh or the retry countdown. busy_ spans both the wait and the request, so a
 * second post cannot start in between, while IncrementScore may still change the shared score.
 */
#include "meta/leaderboard/PostToLeaderboardSystem.h"

#include <limits>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Log.h"
#include "services/kestavo/KestavoAuthentication.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {
namespace {

constexpr const char* kTag = "Leaderboard";

// Steps a countdown; true once it ran out (and clears it).
bool Due(std::optional<float>& countdown, float deltaTime) {
    if (!countdown) return false;
    *countdown -= deltaTime;
    // Exactly zero counts as run out: 2.0 stepped by 0.5 is due on the fourth call.
    if (*countdown > 0.0f) return false;
    countdown.reset();
    return true;
}

}  // namespace

void PostToLeaderboardSystem::Activate(std::function<bool()> isChallengeStillOpen, std::function<bool()> isCorrectlyAuthenticated,
                                       std::string leaderboardName, Skerrow::Globals::GlobalVariableInt* currentChallengeScore,
                                       LeaderboardScoreUpdatedEvent* leaderboardScoreUpdatedEvent,
                                       Skerrow::Globals::GlobalVariableInt* lastPlayedLeaderboardVersion) {
    isChallengeStillOpen_ = std::move(isChallengeStillOpen);
    isCorrectlyAuthenticated_ = std::move(isCorrectlyAuthenticated);
    leaderboardName_ = std::move(leaderboardName);
    currentChallengeScore_ = currentChallengeScore;
    leaderboardScoreUpdatedEvent_ = leaderboardScoreUpdatedEvent;
    lastPlayedLeaderboardVersion_ = lastPlayedLeaderboardVersion;
    // Both variables are dereferenced later without a check, so the tracker stays off if either is
    // null. The event may be null; OnUpdate tests it.
    isActive_ = currentChallengeScore_ != nullptr && lastPlayedLeaderboardVersion_ != nullptr;
}

hm::sdk::IGameBackend& PostToLeaderboardSystem::Backend() const {
    return backend_ ? *backend_ : Brindlewick::Modules::Kestavo::KestavoAuthentication::Backend();
}

void PostToLeaderboardSystem::OnUpdate(float deltaTime) {
    if (!isActive_) return;
    // The waits run on scaled time: a paused game (an advert) holds a post back.
    if (Due(sendIn_, deltaTime)) Send();
    if (Due(refreshIn_, deltaTime) && leaderboardScoreUpdatedEvent_ != nullptr) leaderboardScoreUpdatedEvent_->NextFrame({});
    // Placed after the send and refresh steps, so a post already under way still finishes without
    // authentication, while counting and the retry countdown stand still.
    if (!isCorrectlyAuthenticated_ || !isCorrectlyAuthenticated_()) return;
    if (Due(retryIn_, deltaTime)) PostAccumulatedScore();
    DoUpdate();
}

void PostToLeaderboardSystem::IncrementScore(std::int32_t delta) {
    if (!isActive_ || !isChallengeStillOpen_ || !isChallengeStillOpen_()) return;
    // A score is a 32-bit statistic on the back end: it stops at the top instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(currentChallengeScore_->Value()) + delta;
    // For example, 2147483640 plus 10 is stored as 2147483647.
    currentChallengeScore_->SetValue(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

void PostToLeaderboardSystem::PostAccumulatedScore() {
    if (!isActive_ || busy_ || !isChallengeStillOpen_ || !isChallengeStillOpen_()) return;
    const std::int32_t score = currentChallengeScore_->Value();
    if (score <= 0) return;
    // The version is compared too: 40 posted for version 3 does not stop 40 from being posted for
    // version 4.
    if (postedScore_ == score && postedVersion_ == lastPlayedLeaderboardVersion_->Value()) return;  // the back end has it
    busy_ = true;
    retryIn_.reset();
    if (save_) {
        save_();
    } else {
        Skerrow::Globals::GlobalsSaveControl::Save();
    }
    sendIn_ = kPostDelaySeconds;
}

void PostToLeaderboardSystem::Send() {
    // Read now: what was counted during the wait goes out with this post.
    const std::int32_t score = currentChallengeScore_->Value();
    const std::int32_t version = lastPlayedLeaderboardVersion_->Value();
    if (!isChallengeStillOpen_ || !isChallengeStillOpen_() || score <= 0) {
        // The post is dropped, but busy_ must be released or later posts would be refused.
        busy_ = false;
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const auto onSuccess = [this, alive, score, version] {
        if (alive.expired()) return;
        busy_ = false;
        // Records the value sent, not the current one: if 40 went out and the score is 43 by now,
        // the next PostAccumulatedScore still sees a difference and posts.
        postedScore_ = score;
        postedVersion_ = version;
        refreshIn_ = kRefreshDelaySeconds;
    };
    const auto onError = [this, alive](const hm::sdk::BackendError& error) {
        if (alive.expired()) return;
        busy_ = false;
        hm::core::Log::Error(kTag, "The challenge score was not posted to '" + leaderboardName_ + "': " + error.GenerateErrorReport() +
                                       "; trying again in " + std::to_string(static_cast<int>(kRetryDelaySeconds)) + " s");
        retryIn_ = kRetryDelaySeconds;
    };
    try {
        Backend().UpdatePlayerStatistics(
            {{.statisticName = leaderboardName_, .value = score, .version = static_cast<std::uint32_t>(version)}}, onSuccess, onError);
    } catch (const std::exception& e) {
        // An exception here is handled like a failed request; otherwise busy_ would stay set and
        // block the retry.
        busy_ = false;
        hm::core::Log::Error(kTag, std::string("The challenge score cannot be posted: ") + e.what());
        retryIn_ = kRetryDelaySeconds;
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

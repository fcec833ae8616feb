#pragma once
// The leaderboard tracker of killed humans (meta/leaderboard/PostToLeaderboardSystem.h):
//
//   {"type": "KillTargetsChallengeSystem", "event": "globals/UnitKilledEvent",
//    "levelCompletedEvent": "globals/LevelCompletedEvent", "backToCityEvent": "globals/BackToCityEvent"}
//
// One per killed unit of the human category that is still in the world when the batch is read
// (a unit already gone is skipped); the score is posted when the level is won or left, so a
// battle's kills go out at its end.

#include "battle/units/components/UnitEvents.h"
#include "meta/leaderboard/PostToLeaderboardSystem.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

class KillTargetsChallengeSystem final : public CountingChallengeSystem<Simulation::Events::UnitKilledEvent> {
public:
    KillTargetsChallengeSystem() : CountingChallengeSystem(/*postsAtLevelEnd=*/true) {}
    KillTargetsChallengeSystem(Simulation::Events::UnitKilledEvent* event, LevelMap::LevelCompletedEvent* levelCompleted,
                               LevelMap::BackToCityEvent* backToCity)
        : CountingChallengeSystem(event, true, levelCompleted, backToCity) {}

protected:
    std::int32_t Amount(const Args& args) override;
};

// Makes the tracker resolvable by name.
void RegisterLeaderboardBattleTrackers();

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

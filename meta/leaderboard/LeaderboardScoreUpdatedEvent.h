#pragma once
// Raised for the next frame after a challenge score reached the game back end; the leaderboard
// then fetches the board again. Asset: assets/globals/LeaderboardScoreUpdatedEvent.json.

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

struct LeaderboardScoreUpdatedEventArgs {};

class LeaderboardScoreUpdatedEvent final : public Skerrow::Globals::NextFrameEvent<LeaderboardScoreUpdatedEventArgs> {
public:
    using Args = LeaderboardScoreUpdatedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

#pragma once
// Makes the leaderboard's asset types resolvable by name: the initializer, the reward rows'
// initializer, the score-updated event and the trackers of meta events.

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

void RegisterLeaderboardTypes();

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

#pragma once
// The leaderboard's challenge schedule, the remote-configuration value "Leaderboards":
//
//   {"StartingDate": 1767225600, "ChallengeDuration": 5, "BreakDays": 2,
//    "Challenges": [{"Id": "Complete_Levels"}, {"Id": "Collect_Brains"}]}
//
// StartingDate is in Unix seconds (the first challenge's start); a challenge is open for
// ChallengeDuration days, then BreakDays pass before the next one of the cycle starts. Parsing is
// strict: a schedule without a challenge, or whose cycle has no day, has no defined current
// challenge and is refused (FormatException naming the field).

#include <cstdint>
#include <string>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

struct LeaderboardChallengeConfig {
    std::string Id{};
    bool operator==(const LeaderboardChallengeConfig&) const = default;
};

struct LeaderboardConfig {
    static constexpr std::size_t kMaxChallenges = 64;
    static constexpr std::int32_t kMaxDays = 366;  // per challenge and per break

    double StartingDate = 0;             // Unix seconds
    std::int32_t ChallengeDuration = 0;  // days open
    std::int32_t BreakDays = 0;          // days between challenges
    std::vector<LeaderboardChallengeConfig> Challenges{};

    // Throws hm::core::FormatException "Leaderboards: <field> <what is wrong>".
    static LeaderboardConfig Parse(const std::string& text);
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

/*
 * Turns the text of the challenge schedule into a checked LeaderboardConfig. Parse takes the
 * fields one after another and leaves at the first one that fails with the FormatException built
 * by Fail, so a caller gets a complete schedule or none. The schedule's users divide by
 * ChallengeDuration + BreakDays and by the number of challenges; the lower limits applied here
 * keep both above zero.
 */
#include "meta/leaderboard/LeaderboardConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw hm::core::FormatException("Leaderboards: " + where + " " + what);
}

// `least` is 1 for a challenge's duration and 0 for the break, so back-to-back challenges are
// allowed while a cycle still has at least one day. A fraction is refused, and so is 5.0, which
// the parser stores as a floating-point number.
std::int32_t ReadDays(const json& root, const char* key, std::int32_t least) {
    const auto it = root.find(key);
    if (it == root.end()) Fail("has no", std::string("\"") + key + "\"");
    if (!it->is_number_integer()) Fail(key, "must be a whole number of days");
    const std::int64_t days = it->get<std::int64_t>();
    if (days < least || days > LeaderboardConfig::kMaxDays)
        Fail(key, "must be " + std::to_string(least) + " to " + std::to_string(LeaderboardConfig::kMaxDays) + ", not " +
                      std::to_string(days));
    return static_cast<std::int32_t>(days);
}

}  // namespace

LeaderboardConfig LeaderboardConfig::Parse(const std::string& text) {
    // With exceptions off, broken text yields a discarded value, so this failure reaches the
    // caller as a FormatException like the others and not as the library's own type.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) Fail("value", "is no JSON");
    if (!root.is_object()) Fail("value", "must be a JSON object");
    LeaderboardConfig config;
    const auto start = root.find("StartingDate");
    if (start == root.end()) Fail("has no", "\"StartingDate\"");
    if (!start->is_number() || !std::isfinite(start->get<double>())) Fail("StartingDate", "must be a number of Unix seconds");
    config.StartingDate = start->get<double>();
    config.ChallengeDuration = ReadDays(root, "ChallengeDuration", 1);
    config.BreakDays = ReadDays(root, "BreakDays", 0);
    const auto challenges = root.find("Challenges");
    if (challenges == root.end() || !challenges->is_array()) Fail("Challenges", "must be an array");
    if (challenges->empty()) Fail("Challenges", "must hold at least one challenge");
    if (challenges->size() > kMaxChallenges)
        Fail("Challenges", "has " + std::to_string(challenges->size()) + " entries, more than " + std::to_string(kMaxChallenges));
    for (std::size_t i = 0; i < challenges->size(); ++i) {
        const json& entry = (*challenges)[i];
        const std::string where = "Challenges[" + std::to_string(i) + "]";
        const auto id = entry.is_object() ? entry.find("Id") : entry.end();
        // The tests run left to right: the iterator is read only after it is known not to be the
        // end.
        if (!entry.is_object() || id == entry.end() || !id->is_string() || id->get<std::string>().empty())
            Fail(where, "must be an object with a text \"Id\"");
        config.Challenges.push_back({id->get<std::string>()});
    }
    return config;
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

#pragma once
// Which marker stands on which point of the level map, worked out before anything is placed.
//
// Point set k of the map shows chapter `chapterNumber - 1 + k` when that chapter lies in
// [0, maxChapter]: the first set the chapter before the current one (none in chapter 0), the
// second the current chapter; later sets show nothing. Point p of a set shown for chapter j is
// level b = N * j + p. Its look, first match wins: completed (b < locationIndex), boss
// (`hasBoss[b]`), current (b = L), new. Only the current level's marker takes taps; only levels
// not completed get a decoration.

#include <cstdint>
#include <string>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::LevelMap {

enum class LevelMarkerKind { Completed, Boss, Current, New };

struct LevelMarkerPlan {
    std::int32_t pointSet = 0;  // index into the map's point sets
    std::int32_t point = 0;     // index into that set's points
    std::int32_t level = 0;     // b, 0-based
    LevelMarkerKind kind = LevelMarkerKind::New;
    bool tappable = false;   // b = L
    bool decorated = false;  // not completed

    friend bool operator==(const LevelMarkerPlan&, const LevelMarkerPlan&) = default;
};

struct LevelMapLayoutInput {
    std::int32_t levelsPerChapter = 1;  // N
    std::int32_t chapterNumber = 0;
    std::int32_t maxChapter = 0;
    std::int32_t currentLevel = 0;   // L
    std::int32_t locationIndex = 0;  // levels below it count as completed
    const std::vector<bool>* hasBoss = nullptr;
    std::int32_t pointSetCount = 0;
};

struct LevelMapLayout {
    // The markers in placing order.
    static std::vector<LevelMarkerPlan> Plan(const LevelMapLayoutInput& input);
    // Chapter L / N (0 when N is 0).
    static std::int32_t ChapterOf(std::int32_t currentLevel, std::int32_t levelsPerChapter);
    // `dropPrefabs[b mod count]`; empty when there are none.
    static std::string DropDecoration(std::int32_t level, const std::vector<std::string>& dropPrefabs);
};

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap

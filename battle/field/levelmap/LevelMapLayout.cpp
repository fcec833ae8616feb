/*
 * Turns chapter and progress numbers into a flat list of markers, set by set and point by point,
 * without touching the scene.
 */
#include "battle/field/levelmap/LevelMapLayout.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

std::int32_t LevelMapLayout::ChapterOf(std::int32_t currentLevel, std::int32_t levelsPerChapter) {
    return levelsPerChapter == 0 ? 0 : currentLevel / levelsPerChapter;
}

std::vector<LevelMarkerPlan> LevelMapLayout::Plan(const LevelMapLayoutInput& input) {
    std::vector<LevelMarkerPlan> plan;
    const std::int32_t n = input.levelsPerChapter;
    std::int32_t chapter = input.chapterNumber - 1;
    // With n = 5, chapterNumber = 1, maxChapter = 1 and both level indexes at 7, set 0 gives
    // levels 0 to 4 as Completed; set 1 gives 5 and 6 as Completed, 7 as Current, 8 and 9 as New.
    for (std::int32_t set = 0; set < input.pointSetCount; ++set, ++chapter) {
        if (chapter < 0 || chapter > input.maxChapter) continue;
        for (std::int32_t p = 0; p < n; ++p) {
            const std::int32_t b = n * chapter + p;
            LevelMarkerPlan marker{.pointSet = set, .point = p, .level = b};
            // A level past the end of `hasBoss` counts as an ordinary one.
            const bool boss = input.hasBoss != nullptr && b >= 0 &&
                              static_cast<std::size_t>(b) < input.hasBoss->size() && (*input.hasBoss)[b];
            if (b < input.locationIndex) {
                marker.kind = LevelMarkerKind::Completed;
            } else if (boss) {
                marker.kind = LevelMarkerKind::Boss;
            } else if (b == input.currentLevel) {
                marker.kind = LevelMarkerKind::Current;
            } else {
                marker.kind = LevelMarkerKind::New;
            }
            // Tested apart from the kind, so a Boss marker on the current level still takes taps.
            marker.tappable = b == input.currentLevel;
            marker.decorated = marker.kind != LevelMarkerKind::Completed;
            plan.push_back(marker);
        }
    }
    return plan;
}

std::string LevelMapLayout::DropDecoration(std::int32_t level, const std::vector<std::string>& dropPrefabs) {
    if (dropPrefabs.empty() || level < 0) return {};
    // Level 7 with three prefabs takes index 1.
    return dropPrefabs[static_cast<std::size_t>(level) % dropPrefabs.size()];
}

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap

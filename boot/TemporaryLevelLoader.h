#pragma once
// TEMPORARY: stands in for the level-start flow until it is built. Loads the town of the
// current location's current level the way that flow will, through the location module:
// `LoadEmpty`, `LoadBattleLevel(progress, true)` (the location row's scene for its level), the
// level's control root set active, its generation advanced in slices of 20 ms a frame
// (LocationGenerationSlicer), one more frame, the bake, then `SetLevelLoaded`. Remove it when the
// level-start flow generates the town.
//
// Fails with InvalidOperationException "No control root '<name>' in scene '<scene>'" when the
// scene has no such root, with the location module's error for a bad location row (the city
// then stays), and with the scene load's error when a scene cannot be built.

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::Scripts::Legacy {

struct TemporaryLevelLoad {
    std::string sceneName{};
    std::string controlRootName{};
    int slices = 0;  // frames the generation took
    int steps = 0;   // advances of the generation
};

class TemporaryLevelLoader {
public:
    // The current location row's current level, looked up in the default world (the logic
    // scene's rows).
    static hm::tasks::Task<TemporaryLevelLoad> LoadCurrentLevel();
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

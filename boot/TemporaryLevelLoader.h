#pragma once
// TEMPORARY: stands in for the level-start flow until it is built. Loads the town of the
// current location's current level the way that flow will, through the location module:
// `LoadEmpty`, `LoadBattleLevel(progress, true)` (the location row's scene for its level), the
// level's control root set active, its generation advanced in slices of 20 ms a frame
// (LocationGenerationSlicer), one more frame, the bake, one more frame, the scene's installers
// started, then `SetLevelLoaded`. The installers are the root objects whose name starts with
// "[Installer]" and that carry a system installer (SceneInstaller, UnitSystemsInstaller),
// activated in root order. They must be inactive in the scene: one that runs from the scene's
// load starts the spatial grid before the town stands, and the grid reads the static colliders
// only once, when it starts (the level's LevelInitializer brings the physics up to date first).
// One found active is logged ("All installers in scene '<scene>' must be inactive!") and
// restarted. The towns carry no installers yet: then nothing is started. Remove it when the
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
    int installers = 0;  // installer objects started
};

class TemporaryLevelLoader {
public:
    static constexpr const char* kInstallerPrefix = "[Installer]";

    // The current location row's current level, looked up in the default world (the logic
    // scene's rows).
    static hm::tasks::Task<TemporaryLevelLoad> LoadCurrentLevel();
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

#pragma once
// TEMPORARY: stands in for the level-start flow until it is built. Loads the town of the
// campaign's current level the way that flow will: the scene "Empty", then the level's location
// scene, the level's control root set active, its generation advanced in slices of 20 ms a
// frame (LocationGenerationSlicer), one more frame, the bake, one more frame, and then the
// scene's installers started: every root object whose name starts with "[Installer]" and that
// carries a system installer (SceneInstaller, UnitSystemsInstaller) is activated, in root order.
// The installers must be inactive in the scene: an installer that runs from the scene's load
// starts the spatial grid before the town stands, and the grid reads the static colliders only
// once, when it starts (the level's LevelInitializer brings the physics up to date first). One found active is logged ("All installers in scene '<scene>' must be
// inactive!") and restarted. The towns carry no installers yet: then nothing is started.
// Remove it when the level-start flow generates the town.
//
// Fails with InvalidOperationException "No control root '<name>' in scene '<scene>'" when the
// scene has no such root, and with the scene load's error when a scene cannot be built.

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
    static constexpr const char* kEmptyScene = "Empty";
    static constexpr const char* kCampaignLocationKey = "Location";
    static constexpr const char* kInstallerPrefix = "[Installer]";

    // The campaign row's current level, looked up in the default world (the logic scene's rows).
    static hm::tasks::Task<TemporaryLevelLoad> LoadCurrentLevel();
    static hm::tasks::Task<TemporaryLevelLoad> LoadLevel(std::string sceneName, std::string controlRootName);
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

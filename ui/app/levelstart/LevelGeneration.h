#pragma once
// The generation of a loaded battle scene's world, as the level start runs it:
//
//   1. (the caller has the location row and the scene's root objects) one frame;
//   2. the control root: the first root object named as the row's control root for its level
//      that carries a LocationControl; the installers: every root object whose name starts with
//      "[Installer]" and that carries a system installer (SceneInstaller, UnitSystemsInstaller);
//      one frame;
//   3. no control root: logs "Failed to find control root '<name>' at level <L>" and ends —
//      no world, no bake, no installers, no analytics;
//   4./5. the control root set active and its world generated step by step, in slices of 20 ms a
//      frame: after each step, once the slice has used 20 ms, `frames` counts it, `maxFrameTime`
//      keeps the longest, and the next step waits for the next frame; one frame at the end;
//   6. the bake, timed as `bakeTime`; one frame;
//   7. the installers activated in root order (an installer already active is logged "All
//      installers in scene '<scene>' must be inactive!" and restarted; none at all is logged
//      "No installers found at '<scene>'"); one frame;
//   8. a slice or a bake of more than 500 ms stops interstitial adverts for good and sends
//      "disable_interstitials" {"reason": "slow_level_creation"};
//   9. "level_create" {"frames", "max_frame_time", "bake_time"} (integers; ms).
//
// Frames are the task scheduler's (`Yield`), cancelled with `lifetime`. The world's steps, the
// bake, the clock, the advertising facade and the analytics are `LevelGenerationHooks`, the game's
// own unless a test gives its own. A failing step fails the task.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meta/world/LocationDefComponent.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "services/analytics/AnalyticsArg.h"

namespace hm::core {
class ITimeSource;
}
namespace BWK::Hollowmere::Scripts::LocationGenerator {
class LocationControl;
}

namespace BWK::Hollowmere::UI::Code {

struct LevelGenerationHooks {
    using Control = Scripts::LocationGenerator::LocationControl;
    const hm::core::ITimeSource* clock = nullptr;                  // null: Clocks::Real()
    std::function<std::function<bool()>(Control&)> worldSteps{};    // empty: UpdateWorldAsync(false)
    std::function<void(Control&)> bake{};                           // empty: BakeMesh
    std::function<void()> disableInterstitials{};                   // empty: the advertising facade
    std::function<void(const std::string&, Brindlewick::Modules::Analytics::AnalyticsArgArray)> send{};  // empty: analytics
};

struct LevelGenerationReport {
    bool controlFound = false;
    int frames = 0;               // slices that used up the budget
    std::int64_t maxFrameTime = 0;  // ms, the longest such slice
    std::int64_t bakeTime = 0;      // ms
    int installers = 0;           // installer objects activated
};

class LevelGeneration {
public:
    static constexpr const char* kInstallerPrefix = "[Installer]";
    static constexpr std::int64_t kSliceMilliseconds = 20;
    static constexpr std::int64_t kSlowMilliseconds = 500;  // more than this stops interstitials

    static bool IsInstaller(const hm::engine::SceneObject& object);

    // `roots`: the scene's root objects in root order; `sceneName` for the messages.
    static hm::tasks::Task<LevelGenerationReport> Generate(ECS::Code::Locations::LocationDefComponent row,
                                                           std::string sceneName,
                                                           std::vector<hm::engine::Ref<hm::engine::SceneObject>> roots,
                                                           hm::reactive::Lifetime lifetime, LevelGenerationHooks hooks = {});
};

}  // namespace BWK::Hollowmere::UI::Code

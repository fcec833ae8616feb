#pragma once
// Awaitable scene loads of the running engine with their progress, for the scene modules.
//
//   hm::tasks::Task<> load = SceneLoads::Load("City_Standard", LoadSceneMode::Single, progress);
//   co_await load;
//
// `progress` (may be empty) is called on each frame's update while the load runs, with the
// engine's progress of the load (0 to 1), and once more with 1 when the scene is in place. A load
// that fails fails the task with the load's error; nothing is reported after it.

#include <functional>
#include <string>

#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code {

class SceneLoads {
public:
    using Progress = std::function<void(float)>;

    // The handle of the loaded scene.
    static hm::tasks::Task<hm::engine::SceneHandle> Load(std::string name, hm::engine::LoadSceneMode mode, Progress progress);
    static hm::tasks::Task<> Unload(hm::engine::SceneHandle scene);
    // `progress` seen through p -> offset + scale * p.
    static Progress Mapped(Progress progress, float offset, float scale);
};

}  // namespace BWK::Hollowmere::UI::Code

#pragma once
// Awaitable scene loads for the start-up routines.

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::Scripts::Legacy {

// Loads scenes/<name> of the running engine in single mode; completes once the scene is in place
// and fails with the load's error when it could not be built.
hm::tasks::Task<> LoadSceneSingle(std::string name);
// The same in additive mode: the scene joins those loaded.
hm::tasks::Task<> LoadSceneAdditive(std::string name);

}  // namespace BWK::Hollowmere::Scripts::Legacy

#pragma once
// The chest-opening scene as the unlocking flow uses it (the drop menu module provides it): show
// the chest scene with one chest's reveal, and take it away again. Every Play is followed by a
// Cleanup, whatever happens in between; a Cleanup without a Play does nothing.

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IChestAnimationScene {
public:
    virtual ~IChestAnimationScene() = default;
    // Loads the chest scene additively and starts the reveal of the chest `chestKey`.
    virtual hm::tasks::Task<> PlayChestAnimationScene(std::string chestKey) = 0;
    // Stops the reveal, unloads the chest scene and restores the active scene.
    virtual hm::tasks::Task<> CleanupChestAnimationScene() = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

#pragma once
// What the root flow offers the popups below it: opening the store scrolled to a section. The
// not-enough-gems alert finds it above its navigator once the player chose to buy gems.

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IStoreNavigation {
public:
    virtual ~IStoreNavigation() = default;
    // Shows the store (when it is not shown) and scrolls to `key`'s section; completes when done.
    virtual hm::tasks::Task<> ShowStoreAndScrollTo(std::string key) = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

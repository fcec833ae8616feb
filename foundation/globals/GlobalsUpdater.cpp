#include "foundation/globals/GlobalsUpdater.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace Skerrow::Globals {
namespace {

struct Lists {
    std::vector<IGlobalUpdateListener*> dispatched;
    std::vector<IGlobalUpdateListener*> executing;
    size_t cursor = 0;  // index in `executing` during a pass
};

Lists& L() {
    static Lists lists;
    return lists;
}

}  // namespace

std::vector<IGlobalUpdateListener*>& GlobalsUpdater::DispatchedEvents() { return L().dispatched; }
const std::vector<IGlobalUpdateListener*>& GlobalsUpdater::ExecutingEvents() { return L().executing; }

void GlobalsUpdater::ProcessFrameEnd() {
    Lists& l = L();
    // Swapped, not copied: both lists keep their capacity from frame to frame.
    std::swap(l.dispatched, l.executing);
    for (l.cursor = 0; l.cursor < l.executing.size(); ++l.cursor) {
        IGlobalUpdateListener* listener = l.executing[l.cursor];
        if (!listener) continue;
        try {
            listener->OnFrameEnd();
        } catch (const std::exception& e) {
            hm::core::Log::Error("Globals", std::string("Frame-end delivery failed: ") + e.what());
        }
    }
    l.executing.clear();
    l.cursor = 0;
}

void GlobalsUpdater::Reset() {
    L().dispatched.clear();
    L().executing.clear();
    L().cursor = 0;
}

void GlobalsUpdater::Forget(IGlobalUpdateListener* listener) {
    Lists& l = L();
    std::erase(l.dispatched, listener);
    // Nulled rather than erased: a pass may be iterating this list.
    std::replace(l.executing.begin(), l.executing.end(), listener, static_cast<IGlobalUpdateListener*>(nullptr));
}

}  // namespace Skerrow::Globals

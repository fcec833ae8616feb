#pragma once
// The frame-end dispatch list shared by global variables and events.
//
// Listeners append themselves to `DispatchedEvents` (at most once per wait, guarded by their own
// flags). Once per frame, after every other system, `ProcessFrameEnd` swaps the lists and calls
// every waiting listener in first-registration order; whatever registers during the pass waits
// for the next frame end. A listener that throws is logged and passed over: the listeners after
// it are still called and the pass always ends with an empty executing list.

#include <vector>

#include "foundation/globals/IGlobalUpdateListener.h"

namespace Skerrow::Globals {

class GlobalsUpdater {
public:
    static std::vector<IGlobalUpdateListener*>& DispatchedEvents();
    static const std::vector<IGlobalUpdateListener*>& ExecutingEvents();

    static void Register(IGlobalUpdateListener* listener) { DispatchedEvents().push_back(listener); }
    // The frame-end pass.
    static void ProcessFrameEnd();
    // Forgets every waiting listener; for tests and a new run.
    static void Reset();
    // Takes a listener that is about to be destroyed out of both lists.
    static void Forget(IGlobalUpdateListener* listener);
};

}  // namespace Skerrow::Globals

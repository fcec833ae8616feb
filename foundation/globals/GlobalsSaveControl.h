#pragma once
// The one save call. `Save()` coalesces requests: once the saved game has loaded, the first
// request waits one second of scaled game time, then raises `SaveRequested` (every auto-saved
// global variable and every saved variable in use writes its text) and commits the store;
// requests while that save is pending are absorbed into it.
//
// `SaveNow()` writes at once, for the moments after which no frame may run (the application
// pausing, quitting, an advert starting): a phone may kill a paused app without warning.
//
// A `SaveRequested` handler that throws is logged; the other handlers still write and the store
// is still committed.

#include <functional>

#include "platform/core/Signal.h"

namespace Skerrow::Globals {

class GlobalsSaveControl {
public:
    static constexpr double kSaveDelaySeconds = 1.0;  // scaled game time

    static void Save();
    static void SaveNow();
    static bool Busy();

    static hm::core::Signal<>& SaveRequested();
    // Drops pending saves and every handler; for tests and a new run.
    static void Reset();
};

}  // namespace Skerrow::Globals

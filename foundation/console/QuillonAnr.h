#pragma once
// The debug console's "Throw ANR Crash": logs the error "QuillonAnr.AnrCrashSleep", then blocks the
// main thread for 15 seconds, so the platform's not-responding watchdog reports the app. The action
// is click-only: it runs from the console window's button, never from an input script or a test
// that invokes actions by name.

#include <chrono>
#include <functional>

namespace BWK::Hollowmere::Scripts::Console {

class QuillonAnr {
public:
    static constexpr const char* kActionName = "Throw ANR Crash";
    static constexpr std::chrono::seconds kBlockTime{15};

    // Registers the action on the debug console.
    static void Setup();
    static void AnrCrashSleep();

    // How the main thread is blocked; tests put a recorder here (null: the real sleep).
    static void SetSleeperForTests(std::function<void(std::chrono::milliseconds)> sleeper);
};

}  // namespace BWK::Hollowmere::Scripts::Console

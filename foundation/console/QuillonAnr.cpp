/*
 * Registers a console action that logs an error and then stalls the thread it runs on, through a
 * replaceable sleep function kept in one static slot.
 */
#include "foundation/console/QuillonAnr.h"

#include <thread>

#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

std::function<void(std::chrono::milliseconds)>& Sleeper() {
    static std::function<void(std::chrono::milliseconds)> sleeper;
    return sleeper;
}

}  // namespace

void QuillonAnr::Setup() {
    hm::core::DebugConsole::RegisterAction(kActionName, [] { AnrCrashSleep(); }, {.clickOnly = true});
}

void QuillonAnr::AnrCrashSleep() {
    hm::core::Log::Error("QuillonAnr", "QuillonAnr.AnrCrashSleep");
    const std::chrono::milliseconds block = kBlockTime;
    // An empty std::function tests false, so the real sleep runs until a replacement is set; a
    // replacement receives 15000 milliseconds, converted from kBlockTime.
    if (Sleeper()) Sleeper()(block);
    else std::this_thread::sleep_for(block);
}

void QuillonAnr::SetSleeperForTests(std::function<void(std::chrono::milliseconds)> sleeper) {
    Sleeper() = std::move(sleeper);
}

}  // namespace BWK::Hollowmere::Scripts::Console

/*
 * Checks that the debug console action which blocks the main thread does so on a click and not
 * when it is invoked by name. A recording function replaces the real sleep, so the test does not
 * wait.
 */
#include "foundation/console/QuillonAnr.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;

TEST(QuillonAnr, OnlyAClickBlocksTheMainThreadForFifteenSecondsAfterLoggingTheError) {
    DebugConsole::ResetForTests();
    std::vector<std::chrono::milliseconds> blocks;
    // Stores the requested duration instead of sleeping. It refers to the local vector, so it is
    // removed again at the end of the test.
    QuillonAnr::SetSleeperForTests([&](std::chrono::milliseconds block) { blocks.push_back(block); });
    QuillonAnr::Setup();
    hm::core::ScopedLogCapture log;
    EXPECT_FALSE(DebugConsole::Invoke("Throw ANR Crash")) << "a script or test that runs actions by name never blocks";
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(DebugConsole::Click("Throw ANR Crash"));
    EXPECT_EQ(blocks, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(15)}));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[QuillonAnr] QuillonAnr.AnrCrashSleep"));
    QuillonAnr::SetSleeperForTests(nullptr);
    DebugConsole::ResetForTests();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console

/*
 * Checks how messages pass the level filter and reach the installed sinks. The log's state is
 * global, so a scoped capture takes over the sinks and the level for one test and puts them back
 * when it ends.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace hm::core {
namespace {

TEST(Log, TagsMessagesInBrackets) {
    ScopedLogCapture capture;
    Log::Error("Install", "No ScriptableCompositionRoot found");
    Log::Info("plain message");
    ASSERT_EQ(capture.Sink().Records().size(), 2u);
    EXPECT_EQ(capture.Sink().Records()[0].message, "[Install] No ScriptableCompositionRoot found");
    EXPECT_EQ(capture.Sink().Records()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.Sink().Records()[1].message, "plain message");
}

TEST(Log, ErrorsOnlyFilterDropsEverythingBelowError) {
    ScopedLogCapture capture;
    // Four levels are sent and only the error may arrive. The filter is then lifted to show that
    // it is a switch and can be undone.
    Log::SetErrorsOnly(true);
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    EXPECT_EQ(capture.Sink().Records().size(), 1u);
    EXPECT_TRUE(capture.Sink().Contains(LogLevel::Error, "e"));
    Log::SetErrorsOnly(false);
    Log::Info("again");
    EXPECT_TRUE(capture.Sink().Contains("again"));
}

TEST(Log, CaptureRestoresPreviousSinksAndLevel) {
    CapturingLogSink outer;
    Log::AddSink(&outer);
    Log::SetMinimumLevel(LogLevel::Warning);
    {
        // The capture records an Info message although the minimum is Warning, and it hides that
        // message from `outer`. Leaving the block restores both.
        ScopedLogCapture capture;
        Log::Info("inner only");
        EXPECT_TRUE(capture.Sink().Contains("inner only"));
    }
    Log::Info("filtered");
    Log::Warning("outer sees this");
    EXPECT_FALSE(outer.Contains("inner only"));
    EXPECT_FALSE(outer.Contains("filtered"));
    EXPECT_TRUE(outer.Contains("outer sees this"));
    // `outer` is a local registered by address, so the log is reset before it is destroyed.
    Log::Reset();
}

TEST(Log, ExceptionsAreLoggedAsErrorsWithTheirText) {
    ScopedLogCapture capture;
    Log::Exception(std::runtime_error("boom"));
    EXPECT_TRUE(capture.Sink().Contains(LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace hm::core

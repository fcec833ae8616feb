/*
 * Checks the facts an application reports about itself: identifier, installer name, install mode
 * and build version code. They come from the running engine's options, so the tests create engines
 * with chosen values. The installer name is kept in static state after its first read and outlives
 * the engine, so the test that reads it resets that state before and after. The version code falls
 * back to zero with an error in the log.
 */
#include "foundation/runtime/ApplicationInfo.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace Velloran {
namespace {

TEST(ApplicationFacts, InstallerNameIsReadOnceAndTheVersionCodeIsTheBuilds) {
    ApplicationInfo::ResetForTests();
    {
        hm::engine::Engine engine(
            {.application = {.versionCode = 10402, .identifier = "hollowmere.test", .installerName = "store-a"}},
            std::make_unique<hm::engine::HeadlessBackend>());
        EXPECT_EQ(ApplicationInfo::Identifier(), "hollowmere.test");
        EXPECT_EQ(ApplicationInfo::InstallerName(), "store-a");
        EXPECT_EQ(ApplicationInfo::InstallMode(), "DeveloperBuild");
        // Capturing starts here, so the error count covers just the version code.
        hm::core::ScopedLogCapture log;
        EXPECT_EQ(ApplicationInfo::FetchBuildVersionCode(), 10402);
        EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
    }
    // The first engine is gone by now, so store-a can come from nothing but the kept value.
    hm::engine::Engine other({.application = {.installerName = "store-b"}},
                             std::make_unique<hm::engine::HeadlessBackend>());
    EXPECT_EQ(ApplicationInfo::InstallerName(), "store-a") << "kept from the first read";
    ApplicationInfo::ResetForTests();
}

TEST(ApplicationFacts, AnUnknownVersionCodeIsLoggedAndZero) {
    hm::core::ScopedLogCapture log;
    // Has to run before an engine exists, as the two causes of failure log different messages.
    EXPECT_EQ(ApplicationInfo::FetchBuildVersionCode(), 0) << "no engine";
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[ApplicationInfo] Cannot read the build version code: no engine is running"));
    hm::engine::Engine engine({}, std::make_unique<hm::engine::HeadlessBackend>());
    EXPECT_EQ(ApplicationInfo::FetchBuildVersionCode(), 0);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[ApplicationInfo] Cannot read the build version code: the application has none"));
}

}  // namespace
}  // namespace Velloran

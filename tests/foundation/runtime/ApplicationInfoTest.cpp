#include "foundation/runtime/ApplicationInfo.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace Velloran {
namespace {

TEST(ApplicationFacts, InstallerNameIsReadOnceAndTheVersionCodeFailsSoftly) {
    ApplicationInfo::ResetForTests();
    {
        hm::engine::Engine engine({.application = {.identifier = "hollowmere.test", .installerName = "store-a"}},
                                  std::make_unique<hm::engine::HeadlessBackend>());
        EXPECT_EQ(ApplicationInfo::Identifier(), "hollowmere.test");
        EXPECT_EQ(ApplicationInfo::InstallerName(), "store-a");
        EXPECT_EQ(ApplicationInfo::InstallMode(), "DeveloperBuild");
        hm::core::ScopedLogCapture log;
        EXPECT_EQ(ApplicationInfo::FetchBuildVersionCode(), 0);
        EXPECT_TRUE(log->ContainsFragment("[ApplicationInfo] Cannot read the build version code"));
    }
    hm::engine::Engine other({.application = {.installerName = "store-b"}},
                             std::make_unique<hm::engine::HeadlessBackend>());
    EXPECT_EQ(ApplicationInfo::InstallerName(), "store-a") << "kept from the first read";
    ApplicationInfo::ResetForTests();
}

}  // namespace
}  // namespace Velloran

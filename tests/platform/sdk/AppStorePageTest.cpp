/*
 * Checks that opening the store page writes a log line and remembers the address in a list kept by
 * the class, cleared before and after the test.
 */
#include "platform/sdk/AppStorePage.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

TEST(AppStorePage, OpeningOnlyLogsAndKeepsTheAddress) {
    AppStorePage::ResetForTests();
    core::ScopedLogCapture log;
    AppStorePage::Open("https://store.example/app");
    EXPECT_TRUE(log->Contains("[AppStore] Open store page: https://store.example/app"));
    EXPECT_EQ(AppStorePage::Opened(), std::vector<std::string>{"https://store.example/app"});
    AppStorePage::ResetForTests();
    EXPECT_TRUE(AppStorePage::Opened().empty());
}

}  // namespace
}  // namespace hm::sdk

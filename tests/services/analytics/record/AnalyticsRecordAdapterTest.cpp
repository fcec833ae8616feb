/*
 * Boots the analytics and record modules from a composition root asset, sends an event through the
 * hub and reads back the file that the recorder wrote. What the record module does at install
 * depends on OutsideServices, which each test puts in one of three states: a recorder, nothing at
 * all, or a text that says why there is no recorder. That state is global, so it has to be set
 * before Boot and is cleared again in TearDown. The log captured by the base class shows how the
 * install went.
 */
#include "services/analytics/record/AnalyticsRecordAdapter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsRecorder.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/outside/OutsideServices.h"
#include "tests/services/support/ModuleRun.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Analytics::Record {
namespace {

// The same root serves all the tests; only what OutsideServices was given differs between them.
const nlohmann::json kRoot = {{"type", "ScriptableCompositionRoot"},
                              {"modules", {"modules/Analytics", "modules/AnalyticsRecord"}}};

// The game's analytics module and record module, writing to a fresh analytics file.
class AnalyticsRecordTest : public hm::test::ModuleRun {
protected:
    // The base class finishes its own teardown first, and only then are the outside services
    // cleared, so that the next test starts without them.
    void TearDown() override {
        ModuleRun::TearDown();
        OutsideServices::Reset();
    }

    // Joins the whole log into one text for the failure messages, so that a failed boot shows its
    // cause in the test output.
    std::string Logged() const {
        std::string text;
        for (const auto& record : log->Records()) text += record.message + "\n";
        return text;
    }

    // Opens the file anew at each call and so sees what has been written up to then. A missing
    // file gives an empty list, because the first getline fails.
    std::vector<std::string> Lines() const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Must stay above the file member: members are initialized in the order of declaration, and
    // the path is built from this directory.
    hm::test::TempDir dir;
    std::filesystem::path file = dir / hm::sdk::kAnalyticsFileName;
};

TEST_F(AnalyticsRecordTest, AnEventSentThroughTheHubIsOneLineWithItsNameAndArguments) {
    hm::sdk::AnalyticsRecorder recorder(file);
    OutsideServices::Configure({.analyticsRecord = &recorder});
    ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", kRoot}}))) << Logged();

    // The hub comes from the installed module, not from the test, so the record adapter is there
    // only if the install registered it.
    IAnalytics& hub = AnalyticsModule::Instance().Analytics();
    hub.RegisterGlobalArgument([] { return AnalyticsArg("playTime", 12); });
    // The child has to come out under the joined key step.seconds, directly after its parent.
    AnalyticsArg step("step", "menu_shown");
    step.Add(AnalyticsArg("seconds", 2));
    // Covers a boolean and a number beyond 32 bits: 1 shifted left by 40 is 1099511627776, which
    // must reach the file in full and as a number, not as text.
    hub.Send("preload", MakeArgs({step, AnalyticsArg("first", true), AnalyticsArg("bytes", int64_t{1} << 40)}));

    const std::vector<std::string> lines = Lines();
    // Guards the index below: with no line written, lines[0] would be out of range.
    ASSERT_EQ(lines.size(), 1u);
    hm::sdk::AnalyticsRecord record;
    std::string problem;
    ASSERT_TRUE(hm::sdk::ParseAnalyticsLine(lines[0], record, problem)) << problem;
    EXPECT_EQ(record.service, "analytics-hub");
    EXPECT_EQ(record.name, "preload");
    // In order and typed; a child under its parent's key; the global arguments last.
    EXPECT_EQ(record.args.dump(),
              R"({"step":"menu_shown","step.seconds":2,"first":true,"bytes":1099511627776,"playTime":12})");
}

// The installer logs a module that fails to install and goes on without it.
TEST_F(AnalyticsRecordTest, WithoutARecordToWriteToTheInstallFailsSayingWhatIsMissing) {
    // The result of Boot is left unchecked here, as this test is about what the log says.
    Boot(GameAssets({{"CompositionRoot", kRoot}}));
    EXPECT_TRUE(log->ContainsFragment("The analytics record is not configured")) << Logged();
    EXPECT_TRUE(log->ContainsFragment("Module 'AnalyticsRecord' failed on Install()")) << Logged();
}

TEST_F(AnalyticsRecordTest, ARunWithoutARecordOnPurposeInstallsNothingAndReportsNoErrorOfItsOwn) {
    // A problem text in place of a recorder says that the absence is known. Boot then succeeds and
    // the event below is accepted by the hub, while the case with nothing configured ends in a
    // failed install.
    OutsideServices::Configure({.analyticsRecordProblem = "Cannot open analytics.jsonl for analytics: Is a directory"});
    ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", kRoot}}))) << Logged();
    AnalyticsModule::Instance().Analytics().Send("preload", MakeArgs({AnalyticsArg("step", "menu_shown")}));
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Logged();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace Brindlewick::Modules::Analytics::Record

// The whole app as a player runs it headless (app::Run with options), each case in a fresh data
// folder; what it reported is read back from analytics.jsonl.
#include "app/Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "services/analytics/record/AnalyticsRecordAdapter.h"
#include "tests/support/PublisherWebServer.h"
#include "tests/support/TempDir.h"

namespace hm::app {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Tests compare this list as a whole vector, so the order counts as much as the names, and a step
// recorded twice fails as surely as a missing one.
const Strings kPreloadSteps{"modules_installed", "logic_scene_loaded", "city_scene_loaded", "menu_shown"};

// Age 13 (thirteen presses of plus), the policy accepted, personalised adverts left off.
std::string ConsentAnswers() {
    std::string text = "# answers the first-run consent screen\n";
    // Frames 60 to 72 inclusive make thirteen clicks, one a frame. The toggle at 80 and the
    // continue button at 85 follow once the age is set.
    for (int frame = 60; frame < 73; ++frame) text += "frame " + std::to_string(frame) + ": click agePlusButton\n";
    text += "frame 80: click policyToggle\n";
    text += "frame 85: click continueButton\n";
    return text;
}

bool HasConsentScreen() { return fs::exists(fs::path(HM_ASSETS_DIR) / "views" / "ConsentView.json"); }

// Counts matches that do not overlap, because the search resumes behind the last one: "aa" is
// found twice in "aaaa". The part must not be empty, since the search would then never move
// forward and the loop would not end.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class RunTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    // Runs the app inside the test process. The data folder stays the same for the whole test, so
    // a second call starts with the preferences and the analytics file that the first one left.
    Result RunApp(long long frames, const std::string& script = {}) {
        test::WritePublisherHostsOverride(dataDir, publisherServices.Url());
        Options options;
        options.headless = true;
        options.frames = frames;
        options.dataDir = dataDir.string();
        if (!script.empty()) {
            // The counter gives each scripted run its own file, input1.txt and then input2.txt.
            // They lie beside the data folder, not in it.
            const fs::path file = dir / ("input" + std::to_string(++scripts_) + ".txt");
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the app opens it.
            std::ofstream(file) << script;
            options.inputFile = file.string();
        }
        std::ostringstream out, err;
        const int code = app::Run(options, out, err);
        return {code, out.str(), err.str()};
    }

    // The steps of every "preload" event the hub recorded, in order.
    Strings PreloadSteps() const {
        Strings steps;
        const sdk::AnalyticsLog log = sdk::ReadAnalyticsLog(dataDir / sdk::kAnalyticsFileName);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(log.problems.empty()) << log.problems.front();
        // Events of other services or other names are skipped. A preload event without a step
        // still adds "(no step)", so it shows as a difference instead of vanishing.
        for (const sdk::AnalyticsRecord& record : log.records)
            if (record.service == Brindlewick::Modules::Analytics::Record::AnalyticsRecordAdapter::kService &&
                record.name == "preload")
                steps.push_back(record.args.value("step", std::string("(no step)")));
        return steps;
    }

    // What a player who answered the consent screen before has in the preferences: yes to all.
    void PreAnswerConsent() const {
        // This runs before the first RunApp, when the data folder may not exist yet, and SQLite
        // does not create missing parent folders.
        fs::create_directories(dataDir);
        engine::Preferences prefs(dataDir / "prefs.sqlite");
        for (const char* key : {"qm.data", "qm.coppa", "qm.ads"}) prefs.SetInt(key, 1);
        prefs.Save();
    }

    test::TempDir dir{"hm-run"};
    // Built from dir, so it has to stay declared after it.
    fs::path dataDir = dir / "data";
    test::PublisherWebServer publisherServices;  // the publisher's web services, on loopback

private:
    int scripts_ = 0;
};

TEST_F(RunTest, ABootRecordsItsPreloadStepsInTheAnalyticsFile) {
    PreAnswerConsent();
    const Result run = RunApp(300);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(PreloadSteps(), kPreloadSteps);
}

TEST_F(RunTest, AFirstRunWithoutInputSaysItWaitsAtTheConsentScreen) {
    if (!HasConsentScreen()) GTEST_SKIP() << "no consent screen in this build (assets/views/ConsentView.json)";
    // The message is due after 600 frames of waiting. 700 leave room for it, and the count of one
    // also shows that it is not repeated.
    const Result run = RunApp(700);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Count(run.err,
                    "hollowmere: waiting at the consent screen for 600 frames; answer it with --input FILE "
                    "(see README)\n"),
              1u)
        << run.err;
    EXPECT_TRUE(PreloadSteps().empty()) << "nothing is installed before the answer";
}

TEST_F(RunTest, AScriptAnswersTheConsentScreenAndTheNextRunGoesStraightToTheMenu) {
    if (!HasConsentScreen()) GTEST_SKIP() << "no consent screen in this build (assets/views/ConsentView.json)";
    const Result first = RunApp(400, ConsentAnswers());
    ASSERT_EQ(first.code, 0) << first.err;
    // Every click in the script has to find its node. A renamed button would otherwise only show
    // up later as missing preload steps.
    EXPECT_EQ(first.err.find("no shown node"), std::string::npos) << first.err;
    ASSERT_EQ(PreloadSteps(), kPreloadSteps) << first.err;
    {
        // The inner scope closes the preferences before the second run opens the same file. The
        // fallback of -1 is neither answer, so a key that was never saved fails too.
        engine::Preferences prefs(dataDir / "prefs.sqlite");
        EXPECT_EQ(prefs.GetInt("qm.data", -1), 1);
        EXPECT_EQ(prefs.GetInt("qm.coppa", -1), 1) << "age 13";
        EXPECT_EQ(prefs.GetInt("qm.ads", -1), 0);
    }

    // No script this time: only a run that never shows the screen gets to the menu.
    const Result second = RunApp(400);
    ASSERT_EQ(second.code, 0) << second.err;
    // The analytics file is appended to across runs, so the list holds the four steps of the first
    // run followed by the same four again.
    Strings both = kPreloadSteps;
    both.insert(both.end(), kPreloadSteps.begin(), kPreloadSteps.end());
    EXPECT_EQ(PreloadSteps(), both);
}

TEST_F(RunTest, AClickOnNothingShownWarnsAndTheRunGoesOn) {
    const Result run = RunApp(10, "frame 5: click noSuchButton\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.err.find("hollowmere: frame 5: no shown node 'noSuchButton' to click"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("ran 10 frames headless"), std::string::npos) << run.out;
}

TEST_F(RunTest, AScriptWithABadLineStopsTheAppBeforeItRuns) {
    const fs::path file = dir / "bad.txt";
    std::ofstream(file) << "# three lines\nframe 2: click okButton\nframe 3: press okButton\n";
    // RunApp is not used here because it writes the hosts override for the data folder before the
    // run, and this test checks that the folder is never made.
    Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.inputFile = file.string();
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(options, out, err), 2);
    EXPECT_EQ(err.str(), "hollowmere: " + file.string() + ":3: unknown action 'press' (click, tap, drag, wheel, wait, type or console)\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(dataDir)) << "nothing ran";
}

}  // namespace
}  // namespace hm::app

// Remote configuration at start-up: defaults from the asset, fetch with the 12-hour cache,
// activation, and every way the service can fail or answer late.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "foundation/install/InitializationContext.h"
#include "platform/core/Exceptions.h"
#include "services/brackwell/BrackwellModule.h"
#include "tests/services/support/ServicesFixture.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Brackwell {
namespace {

using hm::core::LogLevel;
using hm::sdk::AnswerMode;

// Compared in full as whole messages and in order. The second is logged when the fetch has ended,
// even with an error; only a fetch that times out leaves it out.
constexpr const char* kFetching = "Brackwell Remote Config: Fetching data...";
constexpr const char* kComplete = "Brackwell Remote Config: Fetch complete!";

class BrackwellModuleTest : public hm::test::ServicesFixture {
protected:
    // The work starts with this call and runs up to its first wait: the crash test finds the task
    // faulted without running a frame. After that it needs frames and the service's answers to go
    // on.
    hm::tasks::Task<> Initialize() { return module.Initialize(context); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& record : log->Records()) messages.push_back(record.message);
        return messages;
    }

    BrackwellModule module;
    Velloran::Install::InitializationContext context;
};

TEST_F(BrackwellModuleTest, WithoutNetworkReadersGetTheDefaultsOfTheAsset) {
    // This error is an answer of the fetch and leaves the initialization successful. The failure
    // field used in the crash test is different: it makes the initialization itself fault.
    remoteConfig.fetchError = "no network";
    auto initialization = Initialize();
    ASSERT_TRUE(RunUntil(initialization, 1.0));
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());

    EXPECT_EQ(Messages(), (std::vector<std::string>{kFetching, kComplete}));
    EXPECT_EQ(log->Count(LogLevel::Info), 2u);
    EXPECT_EQ(remoteConfig.fetches, 1);
    // Activation is asked for even though the fetch brought nothing.
    EXPECT_EQ(remoteConfig.activations, 1);
    // 12 times 3600 is 43200 seconds, the cache time passed to the fetch.
    EXPECT_EQ(remoteConfig.lastCacheExpiration, std::chrono::seconds(12 * 3600));

    EXPECT_EQ(remoteConfig.GetValue("MinRequiredVersion"), "0.1.0");
    const auto missions = nlohmann::json::parse(remoteConfig.GetValue("DailyMissions"));
    EXPECT_EQ(missions["Missions_Easy"][0]["Mission_1"]["Id"], "Complete_Level");
    EXPECT_TRUE(nlohmann::json::parse(remoteConfig.GetValue("Leaderboards")).contains("Challenges"));
}

TEST_F(BrackwellModuleTest, FetchedValuesAreActivated) {
    // Differs from the asset's default of 0.1.0, so reading 0.2.0 at the end proves that the
    // fetched value was activated over the default.
    remoteConfig.remoteValues = {{"MinRequiredVersion", "0.2.0"}};
    remoteConfig.answerMode = AnswerMode::OtherThread;
    auto initialization = Initialize();
    // Each answer comes on a thread of its own; every step waits for it, then runs the frame.
    for (int frame = 0; frame < 10 && !initialization.IsCompleted(); ++frame) {
        // Joining before the frame makes sure the answer is in when the frame runs, so the result
        // does not hang on thread timing. The limit of ten frames turns a stuck initialization
        // into a failed assertion instead of an endless loop.
        remoteConfig.JoinThreads();
        frames.Step();
    }
    ASSERT_TRUE(initialization.IsCompletedSuccessfully());
    EXPECT_EQ(remoteConfig.GetValue("MinRequiredVersion"), "0.2.0");
    EXPECT_EQ(Messages(), (std::vector<std::string>{kFetching, kComplete}));
}

TEST_F(BrackwellModuleTest, UnavailableDependenciesStopBeforeDefaultsAndFetch) {
    remoteConfig.dependencyStatus = hm::sdk::DependencyStatus::UnavailableUpdateRequired;
    auto initialization = Initialize();
    ASSERT_TRUE(RunUntil(initialization, 1.0));
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
    // The list must hold this one message, so the line that announces the fetch was not logged
    // either.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not resolve all Brackwell dependencies: " +
                                                   std::string(hm::sdk::ToString(remoteConfig.dependencyStatus))});
    EXPECT_EQ(remoteConfig.fetches, 0);
    // Not even the default is readable, because the initialization ended before the defaults were
    // handed over.
    EXPECT_EQ(remoteConfig.GetValue("MinRequiredVersion"), "");
}

TEST_F(BrackwellModuleTest, FetchThatNeverEndsIsGivenUpAndActivationStillRuns) {
    // Held answers are released one by one, which lets the test stop exactly at the fetch. Each
    // release is followed by a frame in which the initialization takes up the answer and asks for
    // the next thing.
    remoteConfig.answerMode = AnswerMode::Held;
    auto initialization = Initialize();
    remoteConfig.DeliverHeld();  // the dependency check
    frames.Step();
    remoteConfig.DeliverHeld();  // the defaults
    // Has to be set before the next frame, because that frame is the one that starts the fetch.
    remoteConfig.answerMode = AnswerMode::Never;
    frames.Step();
    // Confirms that the fetch has begun, so the time run below counts against its limit.
    ASSERT_EQ(remoteConfig.fetches, 1);
    // With the limit of 10 seconds named in the log message, this runs 9.5 seconds and the task
    // must still be waiting. The further second allowed below takes it past the limit.
    frames.Run(BrackwellModule::kFetchTimeoutSeconds - 0.5);
    EXPECT_FALSE(initialization.IsCompleted());
    // Switched before the limit is reached, since activation is asked for right after the fetch is
    // given up and would otherwise get no answer.
    remoteConfig.answerMode = AnswerMode::Immediate;  // activation answers
    ASSERT_TRUE(RunUntil(initialization, 1.0));
    EXPECT_EQ(remoteConfig.activations, 1);
    EXPECT_TRUE(log->ContainsFragment("[Brackwell] Remote Config fetch did not end in 10 seconds"));
    EXPECT_FALSE(log->Contains(kComplete));
}

TEST_F(BrackwellModuleTest, ServiceFailureFailsTheInitialization) {
    remoteConfig.failure = "service crashed";
    auto initialization = Initialize();
    EXPECT_TRUE(initialization.IsFaulted());
    // The stored failure comes back to whoever asks for the result, as an
    // InvalidOperationException.
    EXPECT_THROW(initialization.Result(), hm::core::InvalidOperationException);
}

TEST(BrackwellDefaults, AJsonObjectOfTextsAndConfigurations) {
    // A text value is taken without its quotes; every other value becomes its compact JSON text.
    // So "1.2.0" stays 1.2.0, the object loses the space after its colon, and true and 3 become
    // texts.
    const auto values = BrackwellModule::ParseRemoteConfigDefaults(R"({"MinRequiredVersion": "1.2.0",
        "Leaderboards": {"BreakDays": 2}, "Flag": true, "Count": 3})");
    EXPECT_EQ(values.at("MinRequiredVersion"), "1.2.0");
    EXPECT_EQ(values.at("Leaderboards"), R"({"BreakDays":2})");
    EXPECT_EQ(values.at("Flag"), "true");
    EXPECT_EQ(values.at("Count"), "3");
    // The first two are valid JSON but not objects, the last two do not parse. All four must give
    // the same exception type.
    for (const char* bad : {"[1, 2]", "\"text\"", "{", ""})
        EXPECT_THROW(BrackwellModule::ParseRemoteConfigDefaults(bad), hm::core::FormatException) << bad;
}

}  // namespace
}  // namespace Brindlewick::Modules::Brackwell

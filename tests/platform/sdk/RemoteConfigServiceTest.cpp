/*
 * Checks how remote values reach their readers in two steps: Fetch obtains them, and Activate
 * makes them visible to GetValue, which otherwise falls back to the defaults and then to an empty
 * text. The local service reads an override file and judges the age of its cache by a clock that
 * the tests move by hand. The fake service takes its values from a field and answers late, never,
 * on another thread or with a failure, as scripted.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/sdk/MainThreadQueue.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

using namespace std::chrono_literals;

// The order of the members matters: file is derived from dir, and clocks takes the manual clock
// before service is built. Destruction runs the other way, so service goes first.
struct LocalRemoteConfig : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / kRemoteConfigOverrideFileName;
    core::ManualClock clock;
    core::ScopedClocks clocks{clock};
    LocalRemoteConfigService service{file};

    void WriteOverride(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Relies on the local service answering inside Fetch, so that result is filled before it is
    // returned. Activate is called after a failed fetch too, which lets the tests see that a
    // failure replaces nothing.
    FetchResult FetchAndActivate() {
        FetchResult result;
        service.Fetch(12h, [&](const FetchResult& r) { result = r; });
        service.Activate([](bool) {});
        return result;
    }
};

TEST_F(LocalRemoteConfig, KeysReadAsActivatedOverrideElseDefaultElseEmpty) {
    bool taken = false;
    service.SetDefaults({{"MinRequiredVersion", "1.0.0"}, {"DailyMissions", "{}"}}, [&] { taken = true; });
    EXPECT_TRUE(taken);
    // Values must be texts, so structured data such as Leaderboards is JSON inside a JSON string.
    // Parsing the file undoes one level of escapes.
    WriteOverride(R"({"MinRequiredVersion": "1.4.0", "Leaderboards": "{\"BreakDays\": 2}"})");

    EXPECT_EQ(service.GetValue("MinRequiredVersion"), "1.0.0") << "fetched values wait for activation";
    FetchResult result;
    service.Fetch(12h, [&](const FetchResult& r) { result = r; });
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(service.GetValue("MinRequiredVersion"), "1.0.0");
    bool activated = false;
    service.Activate([&](bool a) { activated = a; });
    EXPECT_TRUE(activated);
    EXPECT_EQ(service.GetValue("MinRequiredVersion"), "1.4.0");
    EXPECT_EQ(service.GetValue("Leaderboards"), "{\"BreakDays\": 2}");
    EXPECT_EQ(service.GetValue("DailyMissions"), "{}");
    EXPECT_EQ(service.GetValue("Missing"), "");
    service.Activate([&](bool a) { activated = a; });
    EXPECT_FALSE(activated) << "nothing new to activate";
}

TEST_F(LocalRemoteConfig, AFetchWithinTheCacheAgeServesTheCachedValues) {
    WriteOverride(R"({"k": "first"})");
    ASSERT_TRUE(FetchAndActivate().succeeded);
    WriteOverride(R"({"k": "second"})");
    // 11 h is within the cache age of 12 h, so the changed file has no effect yet. 2 h more makes
    // 13 h since the first fetch, and the file is read again; the fetch in between does not
    // restart the age.
    clock.Advance(11 * 3600);
    FetchAndActivate();
    EXPECT_EQ(service.GetValue("k"), "first");
    clock.Advance(2 * 3600);
    FetchAndActivate();
    EXPECT_EQ(service.GetValue("k"), "second");
}

TEST_F(LocalRemoteConfig, ACorruptOverrideFileFailsTheFetchAndKeepsEarlierValues) {
    service.SetDefaults({{"k", "default"}}, [] {});
    WriteOverride(R"({"k": "good"})");
    FetchAndActivate();
    // In turn: JSON that is cut off, an array, a number as value, an empty file and a nested
    // object.
    for (const char* bad : {R"({"k": "tru)", "[\"k\"]", R"({"k": 5})", "", R"({"k": {"nested": "x"}})"}) {
        WriteOverride(bad);
        // Without this step the fetch would be served from the cache and would succeed without
        // seeing the bad file.
        clock.Advance(13 * 3600);
        core::ScopedLogCapture capture;
        const auto result = FetchAndActivate();
        EXPECT_FALSE(result.succeeded) << bad;
        EXPECT_FALSE(service.LastFetchProblem().empty()) << bad;
        EXPECT_EQ(result.error, service.LastFetchProblem());
        EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u) << bad;
        EXPECT_EQ(service.GetValue("k"), "good") << bad;
    }
    // A missing file acts as an empty set of values. Activating that set removes the earlier
    // "good", so the default shows again.
    std::filesystem::remove(file);
    clock.Advance(13 * 3600);
    EXPECT_TRUE(FetchAndActivate().succeeded) << "no override file is no error";
    EXPECT_EQ(service.GetValue("k"), "default");
}

TEST(ParseRemoteValues, OnlyAnObjectOfTexts) {
    RemoteValues values;
    std::string problem;
    // An empty text is a value and is kept, while the null below is refused with a message that
    // names its key.
    EXPECT_TRUE(ParseRemoteValues(R"({"a": "1", "b": ""})", values, problem));
    EXPECT_EQ(values, (RemoteValues{{"a", "1"}, {"b", ""}}));
    EXPECT_FALSE(ParseRemoteValues(R"({"a": null})", values, problem));
    EXPECT_EQ(problem, "the value of \"a\" is not a text");
    EXPECT_EQ(values.size(), 2u) << "unchanged on failure";
}

TEST(FakeRemoteConfig, FailsHoldsNeverAnswersOrAnswersOffTheMainThread) {
    FakeRemoteConfigService fake;
    fake.remoteValues = {{"k", "remote"}};
    fake.fetchError = "no network";
    // Starts as a success, so the failure checked below must have come from the callback.
    FetchResult result{true, {}};
    fake.Fetch(12h, [&](const FetchResult& r) { result = r; });
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.error, "no network");
    EXPECT_EQ(fake.lastCacheExpiration, 12h);

    fake.fetchError.reset();
    fake.answerMode = AnswerMode::Held;
    bool fetched = false;
    fake.Fetch(12h, [&](const FetchResult&) { fetched = true; });
    EXPECT_FALSE(fetched);
    EXPECT_EQ(fake.DeliverHeld(), 1);
    EXPECT_TRUE(fetched);

    fake.answerMode = AnswerMode::Never;
    bool activated = false;
    // The values were fetched above, but an Activate that gets no answer leaves them hidden from
    // GetValue.
    fake.Activate([&](bool) { activated = true; });
    EXPECT_FALSE(activated);
    EXPECT_EQ(fake.GetValue("k"), "");

    fake.answerMode = AnswerMode::OtherThread;
    MainThreadQueue mainThread;
    // The answer comes on another thread, so it only posts, and activated changes during Drain on
    // the test's thread. JoinThreads has to come before Drain, or the queue might still be empty.
    fake.Activate([&](bool a) { mainThread.Post([&, a] { activated = a; }); });
    fake.JoinThreads();
    EXPECT_FALSE(activated);
    mainThread.Drain();
    EXPECT_TRUE(activated);
    EXPECT_EQ(fake.GetValue("k"), "remote");

    // failure makes the call itself throw, unlike fetchError, which is reported through the
    // callback.
    fake.failure = "service gone";
    EXPECT_THROW(fake.Fetch(0s, [](const FetchResult&) {}), core::InvalidOperationException);
    fake.failure.reset();
    fake.dependencyStatus = DependencyStatus::UnavailableMissing;
    fake.answerMode = AnswerMode::Immediate;
    DependencyStatus status = DependencyStatus::Available;
    fake.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    EXPECT_EQ(ToString(status), "UnavailableMissing");
}

}  // namespace
}  // namespace hm::sdk

/*
 * Checks how the difference between server time and local time is fetched, stored and applied.
 * Reset forgets the known difference, including the stored one, and asks the server again;
 * ServerTimeReady completes once a usable timestamp has arrived. Until then server time is NaN.
 * Failed requests are retried up to ten in all, while a reply that cannot be parsed does not count
 * as a failure.
 */
#include "publisher/core/time/TimeKeeper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

using namespace test;

class TimeKeeperTest : public test::PublisherWebFixture {
protected:
    size_t TimeRequests() const {
        size_t count = 0;
        for (const auto& request : server.Requests())
            count += PublisherWebServer::RouteOf(request.method, request.path) == Route::Time;
        return count;
    }
};

TEST_F(TimeKeeperTest, WithoutTheServiceServerTimeIsUnknown) {
    server.SetRefusing(true);
    SDK::DataConsent().SetValue(true);
    Start();
    TimeKeeper::Reset();
    ASSERT_TRUE(RunUntil([&] { return log->ContainsFragment("[TimeKeeper] Unable to retrieve UTC time: "); }));
    EXPECT_TRUE(std::isnan(TimeKeeper::Server()));
    EXPECT_TRUE(std::isnan(TimeKeeper::Diff()));
    EXPECT_FALSE(TimeKeeper::ServerTimeReady()->IsComplete());
    EXPECT_TRUE(std::isnan(TimeKeeper::LocalToServer(1234.5)));
    // An integer cannot hold NaN, so this form returns the local time unchanged where the double
    // form gives NaN.
    EXPECT_EQ(TimeKeeper::LocalToServerInt64(1234), 1234);
}

TEST_F(TimeKeeperTest, AReplyTenSecondsAheadKeepsADifferenceOf10000) {
    SDK::DataConsent().SetValue(true);
    Start();
    // Set before Reset, so that the reply to its request already carries the shifted time.
    serverAheadMs = 10000;
    TimeKeeper::Reset();
    bool ready = false;
    TimeKeeper::ServerTimeReady()->OnComplete([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
    EXPECT_EQ(TimeKeeper::Diff(), 10000);
    EXPECT_EQ(prefs.GetString(TimeKeeper::TimeDiffKey), "10000");
    EXPECT_EQ(server.Requests().back().Header("x-api-key"), kApiKey);
    // Server time has to follow the local clock after the reply, not stand still at the received
    // timestamp.
    clock.Advance(2.5);
    EXPECT_EQ(TimeKeeper::Server(), TimeKeeper::Local() + 10000);
    EXPECT_EQ(TimeKeeper::ServerInt64(), TimeKeeper::LocalInt64() + 10000);
    EXPECT_EQ(TimeKeeper::LocalToServerInt64(5), 10005);

    // The next run counts the stored difference until its own reset forgets it.
    TimeKeeper::ResetForTests();
    // Checked before another frame runs: the stored text alone restores the difference and a
    // completed promise.
    EXPECT_EQ(TimeKeeper::Diff(), 10000);
    EXPECT_TRUE(TimeKeeper::ServerTimeReady()->IsComplete());
    // With the service unreachable no new answer can arrive and hide what Reset cleared.
    server.SetRefusing(true);
    TimeKeeper::Reset();
    EXPECT_TRUE(std::isnan(TimeKeeper::Server()));
    EXPECT_FALSE(prefs.HasKey(TimeKeeper::TimeDiffKey));
}

TEST_F(TimeKeeperTest, TenFailuresInARunAndNoMore) {
    server.SetDefault(Route::Time, PublisherWebServer::FaultReply(Route::Time, Fault::ServerError));
    SDK::DataConsent().SetValue(true);
    Start();
    TimeKeeper::Reset();
    RunFrames(4 * 40);  // 40 s: ten requests 2 s apart, and room for more
    EXPECT_EQ(TimeRequests(), 10u);
    EXPECT_EQ(TimeKeeper::NumAttempts(), 10);

    // A later reset still asks once, and a success after a reset completes its promise.
    server.SetDefault(Route::Time, std::nullopt);
    TimeKeeper::Reset();
    const std::shared_ptr<Once<>> ready = TimeKeeper::ServerTimeReady();
    // The ten failures must not block this one: the first request after the fault is lifted
    // succeeds, which makes eleven.
    ASSERT_TRUE(RunUntil([&] { return ready->IsComplete(); }));
    EXPECT_EQ(TimeRequests(), 11u);
}

TEST_F(TimeKeeperTest, ARetryCompletesThePromiseOfTheReset) {
    server.Script(Route::Time, PublisherWebServer::FaultReply(Route::Time, Fault::NoAnswer));
    SDK::DataConsent().SetValue(true);
    Start();
    TimeKeeper::Reset();
    // Taken before the first request has failed, so the retry must complete this same promise
    // rather than a new one.
    const std::shared_ptr<Once<>> ready = TimeKeeper::ServerTimeReady();
    ASSERT_TRUE(RunUntil([&] { return ready->IsComplete(); }));
    EXPECT_EQ(TimeRequests(), 2u);
    EXPECT_TRUE(std::isfinite(TimeKeeper::Diff()));
}

TEST_F(TimeKeeperTest, RepliesThatAreNoFiniteNumberLeaveTheTimeUnknown) {
    SDK::DataConsent().SetValue(true);
    Start();
    // Parsers often accept NaN and the infinities, so they need a refusal of their own. 1e400
    // exceeds the range of a double. "0x10" and "12,5" must be refused whole, not read as
    // hexadecimal or as 12.
    for (const char* reply : {"NaN", "Infinity", "-Infinity", "1e400", "", "soon", "0x10", "12,5"}) {
        SCOPED_TRACE(reply);
        // Without clearing, the message from the previous reply would end the wait below at once.
        log.Sink().Clear();
        server.Script(Route::Time, Reply::Raw(200, reply));
        TimeKeeper::Reset();
        ASSERT_TRUE(RunUntil([&] { return log->ContainsFragment("Unable to parse timestamp"); }));
        EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                                  std::string("[TimeKeeper] Unable to parse timestamp from response ") + reply));
        EXPECT_TRUE(std::isnan(TimeKeeper::Server()));
        EXPECT_FALSE(prefs.HasKey(TimeKeeper::TimeDiffKey));
    }
    // White space around the number is allowed, and the fraction is kept.
    EXPECT_EQ(TimeKeeper::ParseTimestamp(" 1710158400000.5\n"), 1710158400000.5);
    // The eight bad replies above therefore use up none of the ten attempts.
    EXPECT_EQ(TimeKeeper::NumAttempts(), 0) << "a bad reply is no failed request";
}

}  // namespace
}  // namespace Quenmark

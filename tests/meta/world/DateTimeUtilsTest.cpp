// Unix stamps to date-times (to the millisecond), and the server clock before and after its
// first sync.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meta/world/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

using hm::core::DateTime;

// Checks the conversion of Unix stamps to UTC date-times and the server clock, which reads a
// replaceable time source. Stamps are in seconds while the source returns milliseconds since the
// epoch, and NaN from it means no sync yet. The source is static state that outlives a test, so
// TearDown puts an empty one back.
class DateTimeUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { DateTimeUtils::SetServerTimeSource({}); }
};

TEST_F(DateTimeUtilsTest, AStampBecomesAUtcDateTimeToTheNearestMillisecond) {
    struct Case {
        double stamp;
        DateTime expected;
    };
    // The last part is in ticks of 100 ns, so 10'000 is one millisecond. 1.0004 rounds down to
    // 1.000 s and 1.0006 up to 1.001 s; -0.0006 rounds to -1 ms, which is 23:59:59.999 of the day
    // before.
    const Case cases[] = {
        {0, DateTime::FromParts(1970, 1, 1, 0, 0, 0)},
        {1.0004, DateTime::FromParts(1970, 1, 1, 0, 0, 1)},
        {1.0006, DateTime::FromParts(1970, 1, 1, 0, 0, 1, 10'000)},
        {-0.0006, DateTime::FromParts(1969, 12, 31, 23, 59, 59, 9'990'000)},
        {1767225600.25, DateTime::FromParts(2026, 1, 1, 0, 0, 0, 2'500'000)},
    };
    for (const Case& c : cases) {
        const DateTime value = DateTimeUtils::GetDateTimeFromUnixUTC(c.stamp);
        EXPECT_EQ(value.Ticks(), c.expected.Ticks()) << c.stamp;
        EXPECT_EQ(value.Kind(), hm::core::DateTimeKind::Utc);
    }
}

TEST_F(DateTimeUtilsTest, AStampThatIsNoDateThrowsInsteadOfConverting) {
    // NaN compares false with every bound, and -1e12 seconds lies some 31,700 years before 1970,
    // ahead of year 1.
    for (double stamp :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e12})
        EXPECT_THROW(DateTimeUtils::GetDateTimeFromUnixUTC(stamp), hm::core::ArgumentOutOfRangeException) << stamp;
}

TEST_F(DateTimeUtilsTest, BeforeTheFirstSyncTheServerTimeIsNotYetKnown) {
    DateTimeUtils::SetServerTimeSource([] { return std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_FALSE(DateTimeUtils::GetServerTime().has_value());
    EXPECT_FALSE(DateTimeUtils::GetTimeSpanSinceUnixUTC(0).has_value());
}

TEST_F(DateTimeUtilsTest, TheServerClockIsMillisecondsAndSpansCountFromTheStamp) {
    DateTimeUtils::SetServerTimeSource([] { return 86'400'000.0 + 1500.0; });  // a day and 1.5 s
    const std::optional<DateTime> now = DateTimeUtils::GetServerTime();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->Ticks(), DateTime::FromParts(1970, 1, 2, 0, 0, 1, 5'000'000).Ticks());
    const auto since = DateTimeUtils::GetTimeSpanSinceUnixUTC(86'400.0);
    ASSERT_TRUE(since.has_value());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(*since).count(), 1500);
    // The clock stands 1.5 s past the first day and the stamp 60 s past it: 1.5 - 60 = -58.5 s,
    // kept negative rather than cut to zero.
    const auto ahead = DateTimeUtils::GetTimeSpanSinceUnixUTC(86'460.0);
    ASSERT_TRUE(ahead.has_value());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(*ahead).count(), -58'500)
        << "a stamp in the future";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code

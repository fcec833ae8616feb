/*
 * Converts Unix seconds and the server clock's milliseconds into UTC date-times by way of whole
 * milliseconds and ticks. The clock comes from a replaceable source shared by the whole process,
 * and both server-time operations pass through GetServerTime.
 */
#include "meta/world/DateTimeUtils.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "publisher/core/time/TimeKeeper.h"

namespace BWK::Hollowmere::ECS::Code {

namespace {

using hm::core::DateTime;

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr std::int64_t kTicksPerMillisecond = DateTime::TicksPerSecond / 1000;

// Returned by reference so that SetServerTimeSource can replace the stored function; it starts
// empty, which selects TimeKeeper.
std::function<double()>& ServerSource() {
    static std::function<double()> source;
    return source;
}

}  // namespace

std::optional<DateTime> DateTimeUtils::GetServerTime() {
    const std::function<double()>& source = ServerSource();
    const double milliseconds = source ? source() : Quenmark::TimeKeeper::Server();
    // Not a number until the first sync: never converted, never an integer.
    if (std::isnan(milliseconds)) return std::nullopt;
    // Milliseconds become seconds for the shared conversion, which scales them back: 1500 becomes
    // 1.5, then 1500 again.
    return GetDateTimeFromUnixUTC(milliseconds / kMillisecondsPerSecond);
}

DateTime DateTimeUtils::GetDateTimeFromUnixUTC(double unixTimeStamp) {
    // For example, 0.0625 seconds is 62.5 milliseconds and becomes 63; -0.0625 becomes -63.
    const double milliseconds = std::round(unixTimeStamp * kMillisecondsPerSecond);
    // Checked in double first: a cast of NaN or of a value beyond int64 is undefined.
    constexpr double kMaxMilliseconds =
        static_cast<double>((DateTime::MaxTicks - DateTime::UnixEpochTicks) / kTicksPerMillisecond);
    // Negative, because dates before 1970 count back from the epoch to tick 0.
    constexpr double kMinMilliseconds = -static_cast<double>(DateTime::UnixEpochTicks / kTicksPerMillisecond);
    // Written as a negated range test because NaN fails both comparisons and so lands in the
    // throw.
    if (!(milliseconds >= kMinMilliseconds && milliseconds <= kMaxMilliseconds))
        throw hm::core::ArgumentOutOfRangeException("unixTimeStamp " + std::to_string(unixTimeStamp) +
                                                    " is not a date-time");
    return DateTime(DateTime::UnixEpochTicks + static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond,
                    hm::core::DateTimeKind::Utc);
}

std::optional<DateTimeUtils::TimeSpan> DateTimeUtils::GetTimeSpanSinceUnixUTC(double unixTimeStamp) {
    const std::optional<DateTime> now = GetServerTime();
    // Returns before the stamp is converted, so a stamp out of range throws only once the clock is
    // known.
    if (!now) return std::nullopt;
    return TimeSpan(now->Ticks() - GetDateTimeFromUnixUTC(unixTimeStamp).Ticks());
}

void DateTimeUtils::SetServerTimeSource(std::function<double()> milliseconds) {
    ServerSource() = std::move(milliseconds);
}

}  // namespace BWK::Hollowmere::ECS::Code

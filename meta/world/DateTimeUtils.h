#pragma once
// Unix time stamps, the server clock and date-times.
//
// The server clock is the publisher layer's server time (TimeKeeper::Server, milliseconds since
// 1970-01-01 UTC); before the first sync it is not a number, and the server-time operations then
// answer "not yet" (nullopt) and convert nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/DateTime.h"

namespace BWK::Hollowmere::ECS::Code {

struct DateTimeUtils {
    // A span of 100-nanosecond ticks, as date-times count.
    using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, hm::core::DateTime::TicksPerSecond>>;

    // The server clock as a UTC date-time; nullopt while the server time is not known.
    static std::optional<hm::core::DateTime> GetServerTime();
    // 1970-01-01T00:00:00 UTC plus `unixTimeStamp` seconds, to the nearest millisecond (a half
    // rounds away from zero). A stamp that is not a number, or lands outside years 1 to 9999,
    // throws ArgumentOutOfRangeException.
    static hm::core::DateTime GetDateTimeFromUnixUTC(double unixTimeStamp);
    // GetServerTime() - GetDateTimeFromUnixUTC(unixTimeStamp), negative for a stamp in the
    // future; nullopt while the server time is not known.
    static std::optional<TimeSpan> GetTimeSpanSinceUnixUTC(double unixTimeStamp);

    // Tests: where the server clock is read instead (milliseconds since 1970, NaN while
    // unknown); an empty function restores the publisher's clock.
    static void SetServerTimeSource(std::function<double()> milliseconds);
};

}  // namespace BWK::Hollowmere::ECS::Code

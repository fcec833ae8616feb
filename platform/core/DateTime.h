#pragma once
// A calendar date and time of day: 100-nanosecond ticks since 0001-01-01T00:00:00 plus a kind
// that says whether the clock time is UTC, the device's local time, or unspecified. Values
// compare by ticks alone, whatever their kinds.
//
// Local time is UTC plus the offset of `Clocks::Date()` (the device's offset now), so tests
// move the zone with `ManualClock::SetLocalOffset`.

#include <compare>
#include <cstdint>

#include "platform/core/Clock.h"

namespace hm::core {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws `ArgumentOutOfRangeException` for ticks outside [0, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    // Throws `ArgumentOutOfRangeException` for a date or time of day that does not exist
    // (years 1 to 9999, hours 0 to 23, fraction 0 to 9999999 ticks).
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              std::int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static bool IsValidDate(int year, int month, int day);

    static DateTime FromSystemTime(SystemTime utc, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime UtcNow();
    static DateTime Now();  // local kind

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    std::int64_t FractionTicks() const { return ticks_ % TicksPerSecond; }

    // The same instant in the other zone (unspecified counts as the zone converted from);
    // results beyond the calendar are clamped to its ends.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    // The device's offset from UTC, in ticks.
    static std::int64_t LocalOffsetTicks();

    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace hm::core

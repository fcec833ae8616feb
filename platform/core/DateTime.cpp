/*
 * Converts between calendar dates, system time and tick counts. Dates go through a day count whose
 * years begin in March, which puts the leap day last and lets plain integer arithmetic handle the
 * month lengths. Building from ticks or parts throws when they are out of range, while the time
 * conversions clamp to the calendar's ends first, so the constructor's check passes for them.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Exceptions.h"

namespace hm::core {
namespace {

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February belong to the previous March-based year. For 1970-01-01, y is 1969, era
    // 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, so the result is 4 * 146097 + 135080 -
    // 306 = 719162.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;  // years are positive here
    const int yearOfEra = y - era * 400;
    const int monthIndex = month > 2 ? month - 3 : month + 9;  // March = 0
    // From March the month lengths repeat as 31, 30, 31, 30, 31, which add up to 153; the formula
    // puts the first month starts at days 0, 31, 61 and 92.
    const int dayOfYear = (153 * monthIndex + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Day 0 of this count is 0000-03-01; 0001-01-01 is day 306.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 306;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;
    const auto dayOfEra = static_cast<int>(z - era * 146097);
    // The corrections take out the leap days before dividing. On 2000-02-29 dayOfEra is 146096,
    // and 146096 - 100 + 4 - 1 = 145999, which divided by 365 gives 399; without the last term it
    // would give 400, a year too far.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int year = static_cast<int>(era * 400) + yearOfEra + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t Clamp(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

bool DateTime::IsValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int last = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    return day <= last;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
                             DateTimeKind kind) {
    if (!IsValidDate(year, month, day))
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond)
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour +
                               minute * TicksPerMinute + second * TicksPerSecond + fractionTicks;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromSystemTime(SystemTime utc, DateTimeKind kind) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                                utc.time_since_epoch())
                                .count();
    std::int64_t ticks = Clamp(UnixEpochTicks + sinceEpoch);
    // Clamped a second time, since the offset can push an already clamped time past an end again.
    if (kind == DateTimeKind::Local) ticks = Clamp(ticks + LocalOffsetTicks());
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() { return FromSystemTime(Clocks::UtcNow(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return FromSystemTime(Clocks::UtcNow(), DateTimeKind::Local); }

int DateTime::Year() const { return CivilFromDays(ticks_ / TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TicksPerDay).day; }

std::int64_t DateTime::LocalOffsetTicks() {
    return static_cast<std::int64_t>(Clocks::Date().LocalOffset().count()) * TicksPerSecond;
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalOffsetTicks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Clamping loses the instant near the ends: with an offset of +2 h, local 0001-01-01 01:00
    // becomes tick 0, and converting that back gives 02:00.
    return DateTime(Clamp(ticks_ - LocalOffsetTicks()), DateTimeKind::Utc);
}

}  // namespace hm::core

/*
 * Checks a tick-based calendar date: conversion between parts and ticks, rejection of impossible
 * input, and conversion between universal and local time. Ticks count from the first day of year
 * 1, and the kind travels beside them without taking part in equality. The zone tests install a
 * manual clock, because both the current time and the local offset come from it.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace hm::core {
namespace {

TEST(DateTime, CalendarFieldsAndTicks) {
    const DateTime epoch = DateTime::FromParts(1970, 1, 1, 0, 0, 0);
    EXPECT_EQ(epoch.Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromParts(1, 1, 1, 0, 0, 0).Ticks(), 0);
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999).Ticks(), DateTime::MaxTicks);
    // The rows sit around leap days, year ends and the first and last years, where turning ticks
    // back into a date is most easily off by one day.
    const struct {
        int year, month, day, hour, minute, second;
    } dates[] = {{2024, 2, 29, 13, 5, 9}, {2000, 2, 29, 0, 0, 0}, {1900, 3, 1, 23, 59, 59}, {1, 12, 31, 1, 2, 3},
                 {2023, 12, 31, 12, 0, 0}, {9999, 1, 1, 0, 0, 0}};
    for (const auto& d : dates) {
        // The 77 extra ticks must come back as the fraction and leave the seconds alone.
        const DateTime t = DateTime::FromParts(d.year, d.month, d.day, d.hour, d.minute, d.second, 77);
        EXPECT_EQ(t.Year(), d.year);
        EXPECT_EQ(t.Month(), d.month);
        EXPECT_EQ(t.Day(), d.day);
        EXPECT_EQ(t.Hour(), d.hour);
        EXPECT_EQ(t.Minute(), d.minute);
        EXPECT_EQ(t.Second(), d.second);
        EXPECT_EQ(t.FractionTicks(), 77);
    }
    // 28 February to 1 March spans two days because 2024 has a 29 February.
    EXPECT_EQ(DateTime::FromParts(2024, 3, 1, 0, 0, 0).Ticks() - DateTime::FromParts(2024, 2, 28, 0, 0, 0).Ticks(),
              2 * DateTime::TicksPerDay);
}

TEST(DateTime, InvalidPartsAndTicksThrow) {
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29, 0, 0, 0), ArgumentOutOfRangeException);
    // 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 in the table
    // above is one.
    EXPECT_THROW(DateTime::FromParts(1900, 2, 29, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromParts(0, 1, 1, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromParts(2024, 4, 31, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromParts(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    // `MaxTicks` itself is the last valid value; one more is refused.
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
}

TEST(DateTime, ZonesFollowTheInjectedClock) {
    ManualClock clock(0.0, FromUnixSeconds(1'700'000'000));
    ScopedClocks scoped(clock);
    clock.SetLocalOffset(std::chrono::hours(-3));
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), DateTime::UnixEpochTicks + 1'700'000'000LL * DateTime::TicksPerSecond);
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Local time is three hours behind, so the universal tick count is the larger one.
    EXPECT_EQ(utc.Ticks() - local.Ticks(), 3 * DateTime::TicksPerHour);
    EXPECT_EQ(utc.ToLocalTime(), local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    // Converting a value that is already local keeps it local.
    EXPECT_EQ(local.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_TRUE(utc == DateTime(utc.Ticks(), DateTimeKind::Local)) << "ticks alone decide equality";
    // Three hours before tick 0 would be negative, which the constructor refuses, so the
    // conversion stops at 0.
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToLocalTime().Ticks(), 0) << "clamped to the calendar";
}

}  // namespace
}  // namespace hm::core

/*
 * Keeps the field texts in one map for the whole process and derives the payer level from spending
 * and install age. The map is handed out by reference, so later changes show through it. The date
 * helpers turn an eight-digit date into a day number for the new-user test.
 */
#include "publisher/support/CustomFields.h"

#include <chrono>

#include "platform/core/Log.h"

namespace Quenmark::Halvery {
namespace {

std::map<std::int64_t, std::string>& Cache() {
    static std::map<std::int64_t, std::string> cache;
    return cache;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the year's end.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
}

bool ParseInstallDate(const std::string& text, long long& days) {
    // Checked first, so that `stoi` below cannot throw or accept a sign.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(4, 2));
    const int day = std::stoi(text.substr(6, 2));
    static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDaysInMonth[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return true;
}

}  // namespace

const std::map<std::int64_t, std::string>& CustomFields::CachedCustomFields() { return Cache(); }

void CustomFields::SetCustomField(std::int64_t fieldId, std::string value) {
    if (fieldId < 0) return hm::core::Log::Error("Halvery", "Wrong fieldId: " + std::to_string(fieldId) + "!");
    Cache()[fieldId] = std::move(value);
}

void CustomFields::RemoveCustomField(std::int64_t fieldId) { Cache().erase(fieldId); }

void CustomFields::ResetForTests() { Cache().clear(); }

std::string CustomFields::SpenderSegment(double totalSpend, const std::string& installDate, hm::core::SystemTime localNow) {
    if (totalSpend >= 500) return "Whales";
    if (totalSpend >= 50) return "Dolphin";
    if (totalSpend >= 1) return "Minnow";
    long long days = 0;
    if (!ParseInstallDate(installDate, days)) return "Non-Payers";
    // Installed on 20240101, midnight of January 6 gives 5.0 days and is still new; noon gives 5.5
    // and is not. A date ahead of the clock gives a negative age, which counts as new.
    const double seconds = std::chrono::duration<double>(localNow.time_since_epoch()).count() - static_cast<double>(days) * 86400.0;
    return seconds / 86400.0 <= kNewUserDays ? "New users" : "Non-Payers";
}

}  // namespace Quenmark::Halvery

#pragma once
// Date texts of the publisher layer, independent of the device's culture.
//
//   FormatGeneral(when)        "03/01/2024 08:15:00"  (month/day/year, 24-hour time)
//   FormatCompactDate(when)    "20240301"
//   ParseInvariant(text)       the general form (one- or two-digit month, day and time parts,
//                              seconds optional, or no time at all) or ISO 8601
//                              ("2024-03-01", "2024-03-01T08:15:00", fraction and "Z" optional)
//   ParseCompactDate(text)     exactly eight digits of a real date
// Parsed values are of unspecified kind; a text that is no such date gives none.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace Quenmark::InvariantDateText {

std::string FormatGeneral(hm::core::DateTime when);
std::string FormatCompactDate(hm::core::DateTime when);
std::optional<hm::core::DateTime> ParseInvariant(std::string_view text);
std::optional<hm::core::DateTime> ParseCompactDate(std::string_view text);
// Whole days from `from` to `to`, rounded down.
int WholeDaysBetween(hm::core::DateTime from, hm::core::DateTime to);

}  // namespace Quenmark::InvariantDateText

/*
 * Writes dates in fixed layouts and parses them with a small hand-written scanner. `Digits`,
 * `Char` and `Time` share a cursor, `at`, which they move past what they accept. The parsers chain
 * these steps, stop at the first that fails, require the cursor to reach the end of the text and
 * leave the check for a real date to `Make`.
 */
#include "publisher/core/device/InvariantDateText.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace Quenmark::InvariantDateText {
namespace {

using hm::core::DateTime;

// Reads 1 to `maxDigits` digits at `at` (exactly `maxDigits` when `exact`).
bool Digits(std::string_view text, size_t& at, size_t maxDigits, bool exact, int& value) {
    // The limit, 2 or 4 in the calls here, keeps `value` far from overflow. On failure the cursor
    // may already have moved, so callers give up instead of retrying from it.
    size_t count = 0;
    value = 0;
    while (at < text.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at++] - '0');
        ++count;
    }
    return exact ? count == maxDigits : count > 0;
}

// Leaves the cursor in place on a mismatch, which lets callers also use it to probe for optional
// parts.
bool Char(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<DateTime> Make(int year, int month, int day, int hour, int minute, int second, std::int64_t fraction) {
    // The scanner checks only digit counts, so "2024-02-30" or an hour of 24 gets this far and is
    // refused here, before `FromParts` sees it.
    if (!DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromParts(year, month, day, hour, minute, second, fraction);
}

// [ H:mm[:ss]] after a date; `separator` is the character before the time.
bool Time(std::string_view text, size_t& at, char separator, int& hour, int& minute, int& second) {
    hour = minute = second = 0;
    // A text that ends after the date is complete and means midnight.
    if (at == text.size()) return true;
    if (!Char(text, at, separator)) return false;
    if (!Digits(text, at, 2, false, hour) || !Char(text, at, ':') || !Digits(text, at, 2, true, minute)) return false;
    // Seconds are optional, but a colon commits to two digits: "08:15" passes, "08:15:" and
    // "08:15:7" do not.
    if (Char(text, at, ':') && !Digits(text, at, 2, true, second)) return false;
    return true;
}

std::optional<DateTime> ParseGeneral(std::string_view text) {
    size_t at = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Month and day may have one digit, the year needs four: "3/1/2024" passes, "3/1/24" does not.
    if (!Digits(text, at, 2, false, month) || !Char(text, at, '/') || !Digits(text, at, 2, false, day) ||
        !Char(text, at, '/') || !Digits(text, at, 4, true, year))
        return std::nullopt;
    if (!Time(text, at, ' ', hour, minute, second) || at != text.size()) return std::nullopt;
    return Make(year, month, day, hour, minute, second, 0);
}

std::optional<DateTime> ParseIso(std::string_view text) {
    size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, true, year) || !Char(text, at, '-') || !Digits(text, at, 2, true, month) ||
        !Char(text, at, '-') || !Digits(text, at, 2, true, day))
        return std::nullopt;
    // Only a space or a "T" may stand before the time. Any other character is compared with "T"
    // and fails in `Time`.
    const char separator = at < text.size() && text[at] == ' ' ? ' ' : 'T';
    if (!Time(text, at, separator, hour, minute, second)) return std::nullopt;
    std::int64_t fraction = 0;
    if (Char(text, at, '.')) {
        std::int64_t scale = DateTime::TicksPerSecond;
        size_t digits = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // Each digit is worth a tenth of the one before: ".75" adds seven tenths and five
            // hundredths of a second in ticks. Once the scale is down to one tick, further digits
            // are skipped and add nothing.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[at] - '0') * scale;
            }
            ++at;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    // The result is ignored because the "Z" is optional, and it does not shift the time. An offset
    // such as "+02:00" fails the end test below.
    Char(text, at, 'Z');
    if (at != text.size()) return std::nullopt;
    return Make(year, month, day, hour, minute, second, fraction);
}

}  // namespace

std::string FormatGeneral(DateTime when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", when.Month(), when.Day(), when.Year(),
                  when.Hour(), when.Minute(), when.Second());
    return text;
}

std::string FormatCompactDate(DateTime when) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", when.Year(), when.Month(), when.Day());
    return text;
}

std::optional<DateTime> ParseInvariant(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // A slash occurs only in the general form, so it is enough to choose the parser.
    if (text.find('/') != std::string_view::npos) return ParseGeneral(text);
    return ParseIso(text);
}

std::optional<DateTime> ParseCompactDate(std::string_view text) {
    size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (!Digits(text, at, 4, true, year) || !Digits(text, at, 2, true, month) || !Digits(text, at, 2, true, day) ||
        at != text.size())
        return std::nullopt;
    return Make(year, month, day, 0, 0, 0, 0);
}

int WholeDaysBetween(DateTime from, DateTime to) {
    const std::int64_t ticks = to.Ticks() - from.Ticks();
    std::int64_t days = ticks / DateTime::TicksPerDay;
    // Integer division rounds toward zero, so a negative remainder takes off one more day: -36
    // hours gives -1, then -2, while exactly -48 hours stays at -2.
    if (ticks % DateTime::TicksPerDay != 0 && ticks < 0) --days;
    if (days > INT_MAX) return INT_MAX;
    if (days < INT_MIN) return INT_MIN;
    return static_cast<int>(days);
}

}  // namespace Quenmark::InvariantDateText

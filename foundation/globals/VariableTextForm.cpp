// The scalar text forms: bool, int, float, string, big number and date-time.
#include "foundation/globals/VariableTextForm.h"

#include <cstdio>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberStyles.h"
#include "platform/core/NumberText.h"

namespace Skerrow::Globals {
namespace {

using hm::core::DateTime;
using hm::core::DateTimeKind;
using hm::core::FormatException;

// The range '\t' to '\r' also takes in line feed, vertical tab and form feed. NUL counts as white
// space too, so a bool text padded with zero bytes still reads.
bool IsWhiteOrNull(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; }

// Folds only A to Z, so the outcome does not depend on a locale. The size check comes first
// because the loop indexes both texts with one counter.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The round-trip date-time pattern, "yyyy-MM-ddTHH:mm:ss.fffffff", is 27 characters.
constexpr size_t kDateTimeLength = 27;
constexpr const char* kBadDateTime = "String was not recognized as a valid DateTime.";

// Accepts digits alone, no sign or space, and does no bounds check: the caller must make sure that
// `at + count` lies within the text. On failure `value` holds the digits read so far, so it must
// not be used.
bool ReadDigits(std::string_view text, size_t at, size_t count, std::int64_t& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Offsets are at most 14:00, so hours and minutes have two digits.
std::string TwoDigits(std::int64_t value) {
    // The braces build a string of two characters, tens first: 5 gives "05" and 30 gives "30". A
    // negative value would produce characters below '0', so callers pass a magnitude.
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string VariableTextForm<bool>::Serialize(const bool& value) { return value ? "True" : "False"; }

// Both ends are trimmed before the comparison. A text of nothing but white space becomes empty,
// matches neither word and throws.
bool VariableTextForm<bool>::Deserialize(std::string_view text) {
    while (!text.empty() && IsWhiteOrNull(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteOrNull(text.back())) text.remove_suffix(1);
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    throw FormatException("String was not recognized as a valid Boolean.");
}

std::string VariableTextForm<std::int32_t>::Serialize(const std::int32_t& value) { return std::to_string(value); }

std::int32_t VariableTextForm<std::int32_t>::Deserialize(std::string_view text) {
    return hm::core::ParseInt32OrThrow(text, hm::core::NumberStyles::Integer);
}

// Seven digits do not tell all floats apart, so a value that needs more comes back rounded:
// 16777216 is written as "1.677722E+07" and reads as 16777220.
std::string VariableTextForm<float>::Serialize(const float& value) {
    return hm::core::FormatGeneral(static_cast<double>(value), 7);
}

float VariableTextForm<float>::Deserialize(std::string_view text) {
    return hm::core::ParseFloatOrThrow(text, hm::core::NumberStyles::Float | hm::core::NumberStyles::AllowThousands);
}

std::string VariableTextForm<std::string>::Serialize(const std::string& value) { return value; }
std::string VariableTextForm<std::string>::Deserialize(std::string_view text) { return std::string(text); }

std::string VariableTextForm<Skerrow::Numeric::BigDouble>::Serialize(const Skerrow::Numeric::BigDouble& value) {
    return value.ToString(31);
}

Skerrow::Numeric::BigDouble VariableTextForm<Skerrow::Numeric::BigDouble>::Deserialize(std::string_view text) {
    return Skerrow::Numeric::BigDouble::Parse(text);
}

std::string VariableTextForm<DateTime>::Serialize(const DateTime& value) {
    char buffer[48];
    // The zero padding keeps each field at the fixed offset where `Deserialize` looks for it. A
    // fraction of 5000 ticks must become ".0005000", since ".5000" would be too short to read
    // back.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", value.Year(), value.Month(),
                  value.Day(), value.Hour(), value.Minute(), value.Second(),
                  static_cast<long long>(value.FractionTicks()));
    std::string text = buffer;
    if (value.Kind() == DateTimeKind::Utc) {
        text += 'Z';
    } else if (value.Kind() == DateTimeKind::Local) {
        // The offset is the device's, not one stored in the value. `Deserialize` adds the same
        // offset back, so a local time returns unchanged as long as the device's offset has not
        // moved in between.
        const std::int64_t minutes = DateTime::LocalOffsetTicks() / DateTime::TicksPerMinute;
        // The sign is split off before dividing, because division and remainder of a negative
        // number are negative too. An offset of -210 minutes has magnitude 210 and is written as
        // "-03:30".
        const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
        text += minutes < 0 ? '-' : '+';
        text += TwoDigits(magnitude / 60) + ":" + TwoDigits(magnitude % 60);
    }
    return text;
}

DateTime VariableTextForm<DateTime>::Deserialize(std::string_view text) {
    // This check has to stay first: the separator and digit reads below index up to character 26
    // without looking at the size again.
    if (text.size() < kDateTimeLength) throw FormatException(kBadDateTime);
    static constexpr struct {
        size_t at;
        char separator;
    } kSeparators[] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}};
    for (const auto& s : kSeparators)
        if (text[s.at] != s.separator) throw FormatException(kBadDateTime);
    std::int64_t year, month, day, hour, minute, second, fraction;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
        !ReadDigits(text, 20, 7, fraction))
        throw FormatException(kBadDateTime);
    // Digits cannot give a negative number, so upper bounds are enough. A second of 60 is refused,
    // and seven fraction digits stay below one second's worth of ticks.
    if (!DateTime::IsValidDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)) || hour > 23 ||
        minute > 59 || second > 59)
        throw FormatException(kBadDateTime);
    const DateTime clock = DateTime::FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                                               static_cast<int>(hour), static_cast<int>(minute),
                                               static_cast<int>(second), fraction);

    const std::string_view zone = text.substr(kDateTimeLength);
    // Without a zone there is no instant to convert, so the clock is returned as written.
    if (zone.empty()) return clock;
    std::int64_t offsetTicks = 0;
    if (zone != "Z") {
        std::int64_t offsetHours, offsetMinutes;
        // The size is tested first, so the indexing and both digit reads that follow stay inside
        // the six characters of a form like "+02:00".
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !ReadDigits(zone, 1, 2, offsetHours) || !ReadDigits(zone, 4, 2, offsetMinutes) || offsetMinutes > 59)
            throw FormatException(kBadDateTime);
        offsetTicks = offsetHours * DateTime::TicksPerHour + offsetMinutes * DateTime::TicksPerMinute;
        // The limit applies to hours and minutes together: 14:00 passes and 14:01 does not.
        // Testing before the sign is applied covers both directions with one comparison.
        if (offsetTicks > 14 * DateTime::TicksPerHour) throw FormatException(kBadDateTime);
        // A plus sign means ahead of UTC, so the offset is subtracted below: 08:15 at "+02:00" is
        // 06:15 UTC, which reads as 07:15 on a device at +01:00.
        if (zone[0] == '-') offsetTicks = -offsetTicks;
    }
    // The same instant, on the device's clock.
    const std::int64_t local = clock.Ticks() - offsetTicks + DateTime::LocalOffsetTicks();
    // A clock near either end of the range can be a valid date by itself and still leave the range
    // once it is shifted.
    if (local < 0 || local > DateTime::MaxTicks)
        throw FormatException("The DateTime represented by the string is out of range.");
    return DateTime(local, DateTimeKind::Local);
}

}  // namespace Skerrow::Globals

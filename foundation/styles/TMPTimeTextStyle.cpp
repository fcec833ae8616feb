/*
 * Turns time parts into a duration text, choosing one of four shared formats by the largest unit
 * present. Apply takes the parts as texts from the view context, puts the duration into the preset
 * text and then fills in the context's variables. FormatDuration makes the same choice from a
 * number of seconds and needs no view. Both read one format set, so a changed format shows in the
 * next text either of them makes.
 */
#include "foundation/styles/TMPTimeTextStyle.h"

#include <algorithm>
#include <cctype>

#include "foundation/styles/StringUtils.h"
#include "foundation/styles/TextStyles.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

struct Formats {
    std::string daysHours = TMPTimeTextStyle::kDefaultFormatDaysHours;
    std::string hoursMinutes = TMPTimeTextStyle::kDefaultFormatHoursMinutes;
    std::string minutesSeconds = TMPTimeTextStyle::kDefaultFormatMinutesSeconds;
    std::string seconds = TMPTimeTextStyle::kDefaultFormatSeconds;
};

Formats& Shared() {
    static Formats formats;
    return formats;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Present and not the exact text "0".
bool CountsForDaysOrHours(const std::string& text) { return !IsBlank(text) && text != "0"; }
// Unlike for days and hours, a text of only spaces counts here. "00" counts too, since only the
// exact text "0" is taken as zero.
bool CountsForMinutes(const std::string& text) { return !text.empty() && text != "0"; }

}  // namespace

// "N/A" is neither blank nor "0", so a context without the days variable selects the days and
// hours format.
std::string TMPTimeTextStyle::GetVariableAsString(const hm::ui::ViewContext& context, std::string_view variableName) {
    const hm::ui::ViewVariable* variable = context.Find(variableName);
    return variable ? variable->Text() : std::string("N/A");
}

void TMPTimeTextStyle::Apply(hm::ui::ViewNode& target, const std::string& value) {
    if (context == nullptr) {
        Velloran::StyleComponents::SetStyleText(target, value);
        return;
    }
    const std::string days = GetVariableAsString(*context, variableDays);
    const std::string hours = GetVariableAsString(*context, variableHour);
    const std::string minutes = GetVariableAsString(*context, variableMinutes);
    const std::string seconds = GetVariableAsString(*context, variableSeconds);

    const Formats& formats = Shared();
    const std::string& format = CountsForDaysOrHours(days)    ? formats.daysHours
                                : CountsForDaysOrHours(hours) ? formats.hoursMinutes
                                : CountsForMinutes(minutes)   ? formats.minutesSeconds
                                                              : formats.seconds;
    // All four parts are offered whichever format was chosen, so a custom format may use any of
    // them.
    timeVariables = {"d", days, "h", hours, "m", minutes, "s", seconds};
    const std::string duration = StringUtils::Replace(format, timeVariables);
    resultVariables = {resultVariableName, duration};
    const std::string text = StringUtils::Replace(value, resultVariables);
    // Runs after both replacements, so variables named in the format or in the preset text are
    // filled too.
    Velloran::StyleComponents::SetStyleText(target, hm::ui::FillVariables(text, {context}));
}

// Negative input counts as 0, and smaller units are cut off, not rounded. For 93784 seconds: 93784
// / 86400 = 1 day, the remaining 7384 / 3600 = 2 hours, and the last 184 seconds are dropped.
std::string TMPTimeTextStyle::FormatDuration(std::int64_t seconds) {
    constexpr std::int64_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;
    const std::int64_t total = std::max<std::int64_t>(seconds, 0);
    const auto twoDigits = [](std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    const Formats& formats = Shared();
    // Unlike in Apply, only the units of the chosen range are offered; any other placeholder in a
    // custom format stays in the text.
    std::array<std::string, 4> parts{};
    const std::string* format = &formats.seconds;
    if (total >= kDay) {
        format = &formats.daysHours;
        parts = {"d", std::to_string(total / kDay), "h", std::to_string(total % kDay / kHour)};
    } else if (total >= kHour) {
        format = &formats.hoursMinutes;
        // 3900 seconds give h = 1 and m = 300 / 60 = 5, padded to "05".
        parts = {"h", std::to_string(total / kHour), "m", twoDigits(total % kHour / kMinute)};
    } else if (total >= kMinute) {
        format = &formats.minutesSeconds;
        parts = {"m", std::to_string(total / kMinute), "s", twoDigits(total % kMinute)};
    } else {
        // The pair is repeated to fill all four slots; Replace stops at the first match. Empty
        // slots would act as an empty name and swallow a "<>" in the format.
        parts = {"s", std::to_string(total), "s", std::to_string(total)};
    }
    return StringUtils::Replace(*format, parts);
}

const std::string& TMPTimeTextStyle::FormatDaysHours() { return Shared().daysHours; }
void TMPTimeTextStyle::SetFormatDaysHours(std::string format) { Shared().daysHours = std::move(format); }
const std::string& TMPTimeTextStyle::FormatHoursMinutes() { return Shared().hoursMinutes; }
void TMPTimeTextStyle::SetFormatHoursMinutes(std::string format) { Shared().hoursMinutes = std::move(format); }
const std::string& TMPTimeTextStyle::FormatMinutesSeconds() { return Shared().minutesSeconds; }
void TMPTimeTextStyle::SetFormatMinutesSeconds(std::string format) { Shared().minutesSeconds = std::move(format); }
const std::string& TMPTimeTextStyle::FormatSeconds() { return Shared().seconds; }
void TMPTimeTextStyle::SetFormatSeconds(std::string format) { Shared().seconds = std::move(format); }
// Assigns over the same object, so references handed out by the getters stay valid and now show
// the defaults.
void TMPTimeTextStyle::ResetFormats() { Shared() = Formats{}; }

}  // namespace BWK::Foundation::Scripts::Styles

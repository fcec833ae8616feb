/*
 * Copies the four duration formats from the table into `TMPTimeTextStyle` in the current language.
 * They are read at the time of the call, so a table set later needs another `LoadTimeFormats`.
 */
#include "data/localization/LocalizationTimeFormats.h"

#include "data/localization/LocalizationLanguage.h"
#include "foundation/styles/TMPTimeTextStyle.h"

namespace BWK::Foundation::Scripts::Styles {

std::string GetTimeFormat(const LocalizationDataTable& table, std::string_view key) {
    LocalizationDefComponent row;
    // The missing-key format does not cover a row whose texts are empty; that gives an empty
    // format.
    if (table.TryGetValue(key, row)) return row.GetLocalizedText(LocalizationLanguage::CurrentLanguage());
    return kMissingTimeFormat;
}

void LoadTimeFormats(const LocalizationDataTable& table) {
    TMPTimeTextStyle::SetFormatDaysHours(GetTimeFormat(table, "TIME_D_H"));
    TMPTimeTextStyle::SetFormatHoursMinutes(GetTimeFormat(table, "TIME_H_M"));
    TMPTimeTextStyle::SetFormatMinutesSeconds(GetTimeFormat(table, "TIME_M_S"));
    TMPTimeTextStyle::SetFormatSeconds(GetTimeFormat(table, "TIME_S"));
}

}  // namespace BWK::Foundation::Scripts::Styles

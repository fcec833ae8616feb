/*
 * Checks that LoadTimeFormats takes the texts of a localization table into the formats of
 * TMPTimeTextStyle, using the language that LocalizationLanguage reports. Language and formats are
 * both static state, so the language is reset before the test and both are reset after it.
 */
#include "data/localization/LocalizationTimeFormats.h"

#include <gtest/gtest.h>

#include "data/localization/LocalizationLanguage.h"
#include "foundation/styles/TMPTimeTextStyle.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

TEST(LocalizationTimeFormats, TheStartUpReadsTheFourFormatsInTheRunsLanguage) {
    LocalizationLanguage::ResetForTests();
    LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::German; });
    LocalizationDataTable table;
    table.MutableItems() = {{.key = "TIME_D_H", .english = "<d>D <h>H", .dutch = "<d>T <h>Std"},
                            {.key = "TIME_H_M", .english = "<h>H <m>M"},
                            {.key = "TIME_S", .english = "<s>S", .dutch = "<s>Sek"}};
    LoadTimeFormats(table);
    // German reads the `dutch` column, so this is that column's text and not the English one.
    EXPECT_EQ(TMPTimeTextStyle::FormatDaysHours(), "<d>T <h>Std");
    EXPECT_EQ(TMPTimeTextStyle::FormatHoursMinutes(), "<h>H <m>M") << "an empty translation falls back to English";
    EXPECT_EQ(TMPTimeTextStyle::FormatMinutesSeconds(), "<d>:<h>:<m>:<s>") << "a missing key";
    EXPECT_EQ(TMPTimeTextStyle::FormatSeconds(), "<s>Sek");
    TMPTimeTextStyle::ResetFormats();
    LocalizationLanguage::ResetForTests();
}

}  // namespace
}  // namespace BWK::Foundation::Scripts::Styles

/*
 * Checks how a localization row picks its text for a language, and how a table finds a row by key.
 * Row() gives a text to each column but French, which stays empty so that the two getters can be
 * told apart. GetText returns the chosen column as stored, while GetLocalizedText puts the English
 * text in place of an empty one.
 */
#include <gtest/gtest.h>

#include "data/localization/LocalizationDataTable.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

LocalizationDefComponent Row() {
    return {.key = "HELLO",
            .english = "en",
            .russian = "ru",
            .dutch = "de",
            .french = "",
            .japanese = "ja",
            .korean = "ko",
            .spanish = "es"};
}

TEST(LocalizationDefComponent, EachLanguageReadsItsColumnAndEmptyTextsFallBackToEnglish) {
    struct Case {
        SystemLanguage language;
        std::string text;       // GetText
        std::string localized;  // GetLocalizedText
    };
    const std::vector<Case> cases = {
        {SystemLanguage::German, "de", "de"},    // the German language reads the `dutch` column
        {SystemLanguage::Dutch, "en", "en"},     // Dutch reads English
        {SystemLanguage::French, "", "en"},      // empty translation: English
        {SystemLanguage::Russian, "ru", "ru"},   //
        {SystemLanguage::Japanese, "ja", "ja"},  //
        {SystemLanguage::Korean, "ko", "ko"},    //
        {SystemLanguage::Spanish, "es", "es"},   //
        {SystemLanguage::Italian, "en", "en"},   // any other language: English
        {SystemLanguage::Unknown, "en", "en"},   //
    };
    const LocalizationDefComponent row = Row();
    for (const Case& c : cases) {
        EXPECT_EQ(row.GetText(c.language), c.text) << static_cast<int>(c.language);
        EXPECT_EQ(row.GetLocalizedText(c.language), c.localized) << static_cast<int>(c.language);
    }
    // French is empty in this row too, so with English cleared the fallback has nothing to offer
    // and the result is an empty string.
    LocalizationDefComponent noEnglish = Row();
    noEnglish.english.clear();
    EXPECT_EQ(noEnglish.GetLocalizedText(SystemLanguage::French), "") << "English as stored, even when empty";
}

TEST(LocalizationDataTable, TryGetValueTakesTheFirstRowOfTheTableItself) {
    LocalizationDataTable table;
    LocalizationDataTable variant;
    variant.SetName("B [Localization]");
    variant.MutableItems() = {{.key = "HELLO", .english = "variant"}};
    // The variant holds the same key with another text, so a lookup that went through variants
    // would show in the result.
    table.MutableVariants() = {{&variant, false}};
    table.MutableItems() = {{.key = "HELLO", .english = "first"}, {.key = "HELLO", .english = "second"}, {}};

    LocalizationDefComponent row;
    ASSERT_TRUE(table.TryGetValue("HELLO", row));
    EXPECT_EQ(row.english, "first");
    EXPECT_FALSE(table.TryGetValue("hello", row));
    // The failed lookup has overwritten the row found before, so a caller can't keep a default
    // value in it.
    EXPECT_EQ(row.key, "");
    EXPECT_TRUE(table.TryGetValue("", row)) << "a row without key matches the empty key";
}

}  // namespace
}  // namespace BWK::Foundation::Scripts::Styles

/*
 * Checks how a key becomes the text on screen: the device language picks a column of the data
 * table, English fills in for an empty one, and an unknown key comes back as it is. Provider and
 * language are process-wide state, so tests must reset them. GetLocalizedString stays silent on a
 * miss, while Callback, the route used by the text styles, logs an error. The last tests cover
 * locale names and the game's own table.
 */
#include "data/localization/BindingsLocalizationProvider.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/localization/LocalizationLanguage.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/styles/StyleAsset.h"
#include "foundation/styles/TextStyles.h"
#include "platform/core/Log.h"
#include "platform/engine/assets/Assets.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/ViewInstance.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

using hm::core::LogLevel;

class BindingsLocalizationProviderTest : public ::testing::Test {
protected:
    // Fills the table but does not hand it to the provider, because some tests need the state
    // before a table is set. HELLO appears twice to show which row wins, and LEVEL has English
    // text only.
    BindingsLocalizationProviderTest() {
        table.MutableItems() = {
            {.key = "HELLO",
             .english = "Hello",
             .russian = "Privet",
             .dutch = "Hallo",
             .french = "",
             .spanish = "Hola"},
            {.key = "HELLO", .english = "second row"},
            {.key = "LEVEL", .english = "Level {level}"},
        };
        Device(SystemLanguage::English);
    }
    ~BindingsLocalizationProviderTest() override {
        // The provider may hold a pointer to the table member. This body runs before members are
        // destroyed, so the pointer is dropped in time.
        BindingsLocalizationProvider::ResetForTests();
        LocalizationLanguage::ResetForTests();
        hm::ui::Localization::Reset();
    }

    // A fresh run on a device with that language.
    static void Device(SystemLanguage language) {
        // The language is kept after its first use, so without this reset a later case could still
        // see the language of an earlier one.
        LocalizationLanguage::ResetForTests();
        LocalizationLanguage::SetDeviceLanguageSource([language] { return language; });
    }

    LocalizationDataTable table;
    hm::core::ScopedLogCapture log;
};

TEST_F(BindingsLocalizationProviderTest, TheDeviceLanguagePicksTheColumn) {
    BindingsLocalizationProvider::SetDataTable(&table);
    struct Case {
        SystemLanguage device;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {SystemLanguage::German, "Hallo"},  // German reads the `dutch` column
        {SystemLanguage::Dutch, "Hello"},   // Dutch reads English
        {SystemLanguage::French, "Hello"},  // an empty column falls back to English
        {SystemLanguage::Russian, "Privet"}, {SystemLanguage::Spanish, "Hola"},
        {SystemLanguage::Japanese, "Hello"}, {SystemLanguage::Italian, "Hello"},
    };
    for (const Case& c : cases) {
        // Starts a new run per case; the table stays set throughout.
        Device(c.device);
        EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("HELLO"), c.expected) << static_cast<int>(c.device);
        // Both routes must agree on the text when the key exists.
        EXPECT_EQ(BindingsLocalizationProvider::Callback(hm::ui::TextBuilder("HELLO")), c.expected);
    }
    // Falling back to English is normal and is not logged, not even for languages without a
    // column.
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(BindingsLocalizationProviderTest, TheLanguageIsFixedForTheRun) {
    BindingsLocalizationProvider::SetDataTable(&table);
    SystemLanguage device = SystemLanguage::German;
    LocalizationLanguage::ResetForTests();
    // Captured by reference, so the source really does report the new language after the change
    // below. The result stays the same because the source is not consulted again.
    LocalizationLanguage::SetDeviceLanguageSource([&device] { return device; });
    EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("HELLO"), "Hallo");
    device = SystemLanguage::Spanish;  // changed in the device settings during the run
    EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("HELLO"), "Hallo");
    EXPECT_EQ(LocalizationLanguage::CurrentLanguage(), SystemLanguage::German);
}

TEST_F(BindingsLocalizationProviderTest, OnlyTheCallbackLogsAMissingTableOrKey) {
    // No table has been set yet, so the key itself is returned and the error is logged.
    EXPECT_EQ(BindingsLocalizationProvider::Callback(hm::ui::TextBuilder("HELLO")), "HELLO");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "LocalizationDataTable is null"));
    EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("HELLO"), "HELLO");
    // Still the single error from Callback: the GetLocalizedString call in between added nothing.
    EXPECT_EQ(log->Records().size(), 1u);

    BindingsLocalizationProvider::SetDataTable(&table);
    // Clears the earlier error so that the counts below start from zero.
    log.Sink().Clear();
    EXPECT_EQ(BindingsLocalizationProvider::Callback(hm::ui::TextBuilder("K")), "K");
    EXPECT_EQ(BindingsLocalizationProvider::Callback(hm::ui::TextBuilder("K")), "K");
    // The miss is not remembered, so a key that is looked up again is reported again.
    EXPECT_EQ(log->Count(LogLevel::Error), 2u) << "one error per lookup";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Localization key 'K' not exists"));
    EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("K"), "K");
    EXPECT_EQ(log->Records().size(), 2u);
}

TEST_F(BindingsLocalizationProviderTest, TheFirstRowOfAKeyWins) {
    BindingsLocalizationProvider::SetDataTable(&table);
    EXPECT_EQ(BindingsLocalizationProvider::GetLocalizedString("HELLO"), "Hello");
}

TEST_F(BindingsLocalizationProviderTest, SetupServesTheLocalizeTextStyles) {
    // A text view that defines the variable level as 7, which the English text "Level {level}"
    // refers to.
    auto instance = hm::ui::ViewInstance(hm::ui::ViewTemplate::Parse(
        "Level", R"({"root": {"type": "text", "name": "label", "variables": {"level": "7"}}})"));
    Velloran::StyleComponents::TmpTextLocalizeStyle style("label");
    style.target = &instance.Root();
    style.context = &instance.RootContext();
    style.styleNames = {"Default"};
    style.styleValues = {"LEVEL"};
    // Connects the provider to the localization used by the styles. It works without a table,
    // which may be set later without another Setup.
    BindingsLocalizationProvider::Setup();

    // The style value LEVEL is taken as a key. With no table the label shows the key itself, and
    // the error proves that the lookup went through Callback.
    style.Apply("Default", false);  // before the start-up has set the table
    EXPECT_EQ(instance.Root().Text(), "LEVEL");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "LocalizationDataTable is null"));

    BindingsLocalizationProvider::SetDataTable(&table);
    style.Apply("Default", false);
    // The table gives "Level {level}", and the variable is filled in after the translation, so the
    // label ends as "Level 7".
    EXPECT_EQ(instance.Root().Text(), "Level 7") << "a translation may hold variables";
}

TEST(LocalizationLanguage, ReadsTheLanguageOfALocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // The part before a dash or underscore decides, in upper or lower case, and the region is
    // ignored: de-DE and de_AT.UTF-8 are both German. Three-letter codes such as eng are not
    // recognised.
    for (const Case& c : std::vector<Case>{{"de-DE", SystemLanguage::German},
                                           {"de_AT.UTF-8", SystemLanguage::German},
                                           {"nl", SystemLanguage::Dutch},
                                           {"EN-us", SystemLanguage::English},
                                           {"ja_JP", SystemLanguage::Japanese},
                                           {"pt-BR", SystemLanguage::Portuguese},
                                           {"", SystemLanguage::Unknown},
                                           {"C", SystemLanguage::Unknown},
                                           {"eng", SystemLanguage::Unknown}})
        EXPECT_EQ(LocalizationLanguage::FromLocale(c.locale), c.language) << c.locale;
}

TEST(GameTexts, EveryButtonLabelPresetHasAnEnglishText) {
    const auto localization = Skerrow::TabrelEditorV2::LoadTabrelTable<LocalizationDataTable>(
        std::filesystem::path(HM_ASSETS_DIR) / "tables" / "Localization.json",
        Skerrow::TabrelEditorV2::NoTabrelReferences());
    // The provider gets a plain pointer while localization keeps the ownership, so the table must
    // stay alive until the reset at the end.
    BindingsLocalizationProvider::SetDataTable(localization.get());
    LocalizationLanguage::ResetForTests();
    // A language with a column of its own, so a blank French text has to be filled from English.
    LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::French; });

    hm::engine::Assets assets(HM_ASSETS_DIR);
    const auto labels = assets.Load<Velloran::StyleComponents::StyleAssets::TextStyleAsset>("styles/ButtonLabels");
    // Without this an empty style asset would pass, because the loop would have nothing to check.
    ASSERT_FALSE(labels->StyleValues().empty());
    for (const std::string& key : labels->StyleValues()) {
        const std::string text = BindingsLocalizationProvider::GetLocalizedString(key);
        // A key without a row comes back unchanged, so a text equal to its key means that the row
        // is missing.
        EXPECT_NE(text, key) << key << " has no row";
        EXPECT_FALSE(text.empty()) << key << " has no English text to fall back on";
    }
    // This test does not use the fixture, so it has to undo the shared state itself, before the
    // table it loaded is destroyed.
    BindingsLocalizationProvider::ResetForTests();
    LocalizationLanguage::ResetForTests();
}

}  // namespace
}  // namespace BWK::Foundation::Scripts::Styles

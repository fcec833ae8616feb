#pragma once
// The game's localization service for the view layer and for game code.
//
// - `Setup()` registers `Callback` as the view layer's localization hook (hm::ui::Localization);
//   the start-up calls it once, after the first scene has loaded.
// - `Callback(text)`: the text of the key in the run's language (LocalizationLanguage); without a
//   table it logs "LocalizationDataTable is null" and shows the key, for a key the table lacks it
//   logs "Localization key 'K' not exists" and shows the key.
// - `GetLocalizedString(key)`: the same lookup for game code, silent: the key itself when there
//   is no table or no row.
// Lookups take the first row of the table itself (variants ignored); an empty translation falls
// back to English. The table is set once by the start-up and not owned: it must live for the run
// (the table set that loaded it). Main thread only.

#include <string>
#include <string_view>

#include "data/localization/LocalizationDataTable.h"
#include "platform/ui/text/TextBuilder.h"

namespace BWK::Foundation::Scripts::Styles {

class BindingsLocalizationProvider {
public:
    static const LocalizationDataTable* DataTable();
    static void SetDataTable(const LocalizationDataTable* table);

    static void Setup();
    static std::string Callback(const hm::ui::TextBuilder& text);
    static std::string GetLocalizedString(std::string_view value);

    // No table (tests); the view layer's hook is reset by hm::ui::Localization::Reset.
    static void ResetForTests();
};

}  // namespace BWK::Foundation::Scripts::Styles

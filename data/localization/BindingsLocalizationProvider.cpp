/*
 * Looks up display texts by key in one shared table pointer and returns them in the run's
 * language. View texts arrive through `Callback` once `Setup` has registered it, game code calls
 * `GetLocalizedString`, and both read the pointer that `SetDataTable` stores. `Setup` and
 * `SetDataTable` may come in either order; until a table is set, lookups hand the key back.
 */
#include "data/localization/BindingsLocalizationProvider.h"

#include "data/localization/LocalizationLanguage.h"
#include "platform/core/Log.h"
#include "platform/ui/text/Localization.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

const LocalizationDataTable*& Table() {
    static const LocalizationDataTable* table = nullptr;
    return table;
}

}  // namespace

const LocalizationDataTable* BindingsLocalizationProvider::DataTable() { return Table(); }
void BindingsLocalizationProvider::SetDataTable(const LocalizationDataTable* table) { Table() = table; }

void BindingsLocalizationProvider::Setup() { hm::ui::Localization::SetCallback(&Callback); }

std::string BindingsLocalizationProvider::Callback(const hm::ui::TextBuilder& text) {
    const LocalizationDataTable* table = Table();
    if (table == nullptr) {
        hm::core::Log::Error("LocalizationDataTable is null");
        return text.Text();
    }
    LocalizationDefComponent row;
    // `row` is a local copy and `GetLocalizedText` returns a reference into it, so returning
    // std::string by value is what keeps the text alive.
    if (table->TryGetValue(text.View(), row)) return row.GetLocalizedText(LocalizationLanguage::CurrentLanguage());
    hm::core::Log::Error("Localization key '" + text.Text() + "' not exists");
    return text.Text();
}

std::string BindingsLocalizationProvider::GetLocalizedString(std::string_view value) {
    const LocalizationDataTable* table = Table();
    if (table == nullptr) return std::string(value);
    LocalizationDefComponent row;
    // A row that is found but has neither a translation nor English gives an empty string, not the
    // key.
    if (table->TryGetValue(value, row)) return row.GetLocalizedText(LocalizationLanguage::CurrentLanguage());
    return std::string(value);
}

void BindingsLocalizationProvider::ResetForTests() { Table() = nullptr; }

}  // namespace BWK::Foundation::Scripts::Styles

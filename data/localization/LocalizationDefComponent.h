#pragma once
// One row of the localization table: a key and its text in seven languages. Also an entity
// component. Texts may be empty; English is the fallback of every other language.

#include <string>
#include <tuple>

#include "data/localization/SystemLanguage.h"
#include "data/tabrel/TabrelField.h"

namespace BWK::Foundation::Scripts::Styles {

struct LocalizationDefComponent {
    std::string key{};
    std::string english{};
    std::string russian{};
    std::string dutch{};  // read for German, not for Dutch (see GetText)
    std::string french{};
    std::string japanese{};
    std::string korean{};
    std::string spanish{};

    // The language's column as stored (possibly empty): French, German (the `dutch` column),
    // Japanese, Korean, Russian and Spanish have their own; every other language, Dutch and
    // English included, reads `english`.
    const std::string& GetText(SystemLanguage language) const;
    // GetText, or `english` (as stored, even when empty) when that is empty.
    const std::string& GetLocalizedText(SystemLanguage language) const;

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using Row = LocalizationDefComponent;
        return std::tuple{TabrelField("key", &Row::key),         TabrelField("english", &Row::english),
                          TabrelField("russian", &Row::russian), TabrelField("dutch", &Row::dutch),
                          TabrelField("french", &Row::french),   TabrelField("japanese", &Row::japanese),
                          TabrelField("korean", &Row::korean),   TabrelField("spanish", &Row::spanish)};
    }
};

}  // namespace BWK::Foundation::Scripts::Styles

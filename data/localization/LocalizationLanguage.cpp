/*
 * Decides the run's language on the first `CurrentLanguage` call and then repeats that answer. The
 * value comes from the installed source if there is one, otherwise from the locale variables
 * through `FromLocale`. All of it sits in one shared state, so a source has to be installed before
 * the first lookup that asks for the language.
 */
#include "data/localization/LocalizationLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace BWK::Foundation::Scripts::Styles {
namespace {

struct State {
    // Empty until the first ask. Unknown is a fixed answer too and is not asked for again.
    std::optional<SystemLanguage> current;
    SystemLanguage editor = SystemLanguage::English;
    // An empty function means the environment is read.
    std::function<SystemLanguage()> source;
};

State& Shared() {
    static State state;
    return state;
}

SystemLanguage FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides, even when its locale is not
        // recognised: LC_ALL "C" gives Unknown although LANG may be "de_DE".
        if (value != nullptr && *value != '\0') return LocalizationLanguage::FromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace

SystemLanguage LocalizationLanguage::CurrentLanguage() {
    State& state = Shared();
    if (!state.current) state.current = state.source ? state.source() : FromEnvironment();
    return *state.current;
}

SystemLanguage LocalizationLanguage::EditorLanguage() { return Shared().editor; }
void LocalizationLanguage::SetEditorLanguage(SystemLanguage language) { Shared().editor = language; }

void LocalizationLanguage::SetDeviceLanguageSource(std::function<SystemLanguage()> source) {
    Shared().source = std::move(source);
}

SystemLanguage LocalizationLanguage::FromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // Stops at the first non-letter, so "pt_BR" leaves "pt". The cast to unsigned char is
        // needed because std::isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 11> kCodes{{
        {"en", SystemLanguage::English},
        {"ru", SystemLanguage::Russian},
        {"de", SystemLanguage::German},
        {"nl", SystemLanguage::Dutch},
        {"fr", SystemLanguage::French},
        {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
        {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese},
        {"zh", SystemLanguage::Chinese},
    }};
    // The whole code must match, not just its start: "deu" gives Unknown.
    for (const auto& [prefix, language] : kCodes)
        if (code == prefix) return language;
    return SystemLanguage::Unknown;
}

void LocalizationLanguage::ResetForTests() { Shared() = State{}; }

}  // namespace BWK::Foundation::Scripts::Styles

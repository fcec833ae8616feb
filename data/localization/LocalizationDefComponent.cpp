/*
 * Picks one row's text for a language, first by column and then with English as the fallback. Both
 * methods return references into the row, so the row must outlive the result.
 */
#include "data/localization/LocalizationDefComponent.h"

namespace BWK::Foundation::Scripts::Styles {

const std::string& LocalizationDefComponent::GetText(SystemLanguage language) const {
    switch (language) {
        case SystemLanguage::French:
            return french;
        case SystemLanguage::German:
            return dutch;
        case SystemLanguage::Japanese:
            return japanese;
        case SystemLanguage::Korean:
            return korean;
        case SystemLanguage::Russian:
            return russian;
        case SystemLanguage::Spanish:
            return spanish;
        // Unknown, Italian, Portuguese and Chinese also land here.
        default:
            return english;
    }
}

const std::string& LocalizationDefComponent::GetLocalizedText(SystemLanguage language) const {
    const std::string& text = GetText(language);
    // With `korean` empty and `english` "Play", Korean gives "Play".
    return text.empty() ? english : text;
}

}  // namespace BWK::Foundation::Scripts::Styles

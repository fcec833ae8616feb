#pragma once
// The language of the run: fixed at the first ask from the device's system language and kept
// until the process ends, so a change of the device language is seen at the next start.
// (These are the localization table's shared `CurrentLanguage` and `EditorLanguage`; the game
// never runs inside an editor, so the editor language is only kept, never chosen.)
//
// The device language comes from a source that tests and platform code may replace; the default
// reads the process locale (LC_ALL, LC_MESSAGES, LANG). Main thread only.

#include <functional>
#include <string_view>

#include "data/localization/SystemLanguage.h"

namespace BWK::Foundation::Scripts::Styles {

class LocalizationLanguage {
public:
    static SystemLanguage CurrentLanguage();
    static SystemLanguage EditorLanguage();
    static void SetEditorLanguage(SystemLanguage language);

    // Replaces where the device language is read; takes effect for a language not yet fixed.
    static void SetDeviceLanguageSource(std::function<SystemLanguage()> source);
    // "de-DE", "de_DE.UTF-8", "de" -> German; an unknown or empty locale -> Unknown.
    static SystemLanguage FromLocale(std::string_view locale);
    // Forgets the fixed language, the source and the editor language (tests).
    static void ResetForTests();
};

}  // namespace BWK::Foundation::Scripts::Styles

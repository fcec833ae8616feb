/*
 * Turns a failed preferences save into an error log entry, so callers carry on.
 */
#include "publisher/core/properties/PreferencesFlush.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"

namespace Quenmark {

void FlushPreferences(hm::engine::Preferences& prefs, std::string_view tag) {
    // Catches exceptions derived from std::exception; anything else still reaches the caller.
    try {
        prefs.Save();
    } catch (const std::exception& error) {
        hm::core::Log::Error(tag, std::string("Cannot save the preferences: ") + error.what());
    }
}

}  // namespace Quenmark

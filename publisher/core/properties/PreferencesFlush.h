#pragma once
// Writes the preferences to disk now, so an answer or a permanent value survives a crash.
// A refusal is logged as an error ("[tag] Cannot save the preferences: ...") and the changes stay
// pending for the next save; the publisher layer never throws at its callers.

#include <string_view>

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

void FlushPreferences(hm::engine::Preferences& prefs, std::string_view tag);

}  // namespace Quenmark

/*
 * Reads and writes draw counters as preference integers, with the bare guid as key.
 */
#include "foundation/drops/builders/DropCounters.h"

#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"

namespace Velloran::DropSystem::DropBuilders {

hm::engine::Preferences& DropCounters::Prefs() const {
    // Resolved per call, so an instance can be constructed before the engine is available.
    return prefs_ ? *prefs_ : hm::engine::Engine::Instance().Prefs();
}

int DropCounters::Get(const std::string& guid) const { return Prefs().GetInt(guid, 0); }

void DropCounters::Set(const std::string& guid, int value) const { Prefs().SetInt(guid, value); }

}  // namespace Velloran::DropSystem::DropBuilders

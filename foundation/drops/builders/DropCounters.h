#pragma once
// The draw counters of the random drop bags: plain integers in the device preferences under each
// bag entry's guid, read with default 0 and written at once. They are not part of the saved game.
// Two entries with one guid share a counter.

#include <string>

namespace hm::engine {
class Preferences;
}

namespace Velloran::DropSystem::DropBuilders {

class DropCounters {
public:
    // Null: the running engine's preferences, looked up at each use.
    explicit DropCounters(hm::engine::Preferences* prefs = nullptr) : prefs_(prefs) {}

    int Get(const std::string& guid) const;
    void Set(const std::string& guid, int value) const;

private:
    hm::engine::Preferences& Prefs() const;

    hm::engine::Preferences* prefs_;
};

}  // namespace Velloran::DropSystem::DropBuilders

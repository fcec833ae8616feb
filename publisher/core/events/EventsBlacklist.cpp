/*
 * Parses the configured mute entries once into a map from event identifier to tracker names and
 * answers mute queries from it. All lookups go through MutedEvents, which builds the map when it
 * is not there yet.
 */
#include "publisher/core/events/EventsBlacklist.h"

#include <optional>
#include <vector>

#include "publisher/core/config/Config.h"

namespace Quenmark {
namespace {

// An unset optional means not built yet, while an empty map means built with nothing muted and is
// not built again.
std::optional<std::map<std::string, std::set<std::string>>>& Muted() {
    static std::optional<std::map<std::string, std::set<std::string>>> muted;
    return muted;
}

std::vector<std::string> Pieces(const std::string& entry) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= entry.size()) {
        const size_t dash = entry.find('-', start);
        const size_t end = dash == std::string::npos ? entry.size() : dash;
        // Empty pieces are dropped: "a--b-" gives "a" and "b", and an entry of dashes alone gives
        // none and is skipped by the caller.
        if (end > start) pieces.push_back(entry.substr(start, end - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return pieces;
}

}  // namespace

const std::map<std::string, std::set<std::string>>& EventsBlacklist::MutedEvents() {
    if (!Muted()) {
        std::map<std::string, std::set<std::string>> muted;
        for (const std::string& entry : Config::LocalSettings().BlackListedEvents()) {
            std::vector<std::string> pieces = Pieces(entry);
            if (pieces.empty()) continue;
            if (pieces.size() == 1)
                muted[pieces[0]] = {kAll};
            else
                muted[pieces[0]] = std::set<std::string>(pieces.begin() + 1, pieces.end());
        }
        Muted() = std::move(muted);
    }
    return *Muted();
}

bool EventsBlacklist::IsMutedForAll(const std::string& identifier) {
    const auto it = MutedEvents().find(identifier);
    return it != MutedEvents().end() && it->second.count(kAll) > 0;
}

bool EventsBlacklist::IsMutedForTracker(const std::string& identifier, const std::string& tracker) {
    const auto it = MutedEvents().find(identifier);
    // An entry that lists "all" among its tracker names mutes the event for every tracker too.
    return it != MutedEvents().end() && (it->second.count(kAll) > 0 || it->second.count(tracker) > 0);
}

void EventsBlacklist::ResetForTests() { Muted().reset(); }

}  // namespace Quenmark

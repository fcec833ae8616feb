#pragma once
// Events muted by configuration (the configuration's local blackListedEvents): an entry
// "focus_out" mutes the event for every tracker, "focus_out-CorvellTracker" for that tracker
// only (more names may follow, each after a "-"). A later entry for the same event replaces an
// earlier one. Built at first use and fixed for the run. Main thread only.

#include <map>
#include <set>
#include <string>

namespace Quenmark {

class EventsBlacklist {
public:
    static constexpr const char* kAll = "all";

    // Event identifier -> tracker class names, or {"all"}.
    static const std::map<std::string, std::set<std::string>>& MutedEvents();
    static bool IsMutedForAll(const std::string& identifier);
    static bool IsMutedForTracker(const std::string& identifier, const std::string& tracker);

    // Builds the map again at the next use.
    static void ResetForTests();
};

}  // namespace Quenmark

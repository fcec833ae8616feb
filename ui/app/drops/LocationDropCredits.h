#pragma once
// The location drops credited this run, by drop id. A location drop's marker credits its reward
// when its state starts; the marker's state is made again whenever the main menu's drop layer is
// (a route change, a rebuild), so without this record the same drop would pay again. Drop ids are
// fresh GUIDs per kill and the entities do not outlive the run, so the record need not be saved.
// One record for the run, shared by every marker; main thread only.

#include <string>
#include <string_view>
#include <unordered_set>

namespace BWK::Hollowmere::UI::Code::Widgets {

class LocationDropCredits {
public:
    bool IsCredited(std::string_view guid) const { return credited_.contains(std::string(guid)); }
    void MarkCredited(std::string_view guid) { credited_.emplace(guid); }
    size_t Count() const { return credited_.size(); }

private:
    std::unordered_set<std::string> credited_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

/*
 * Translates hub events into attribution events by two independent routes. Event names found in a
 * map run a counter step, which stores the new count, sends the plain event and adds a numbered
 * one at a milestone. Level-completed events are recognised by their type and send only at chosen
 * locations. Both routes end in CorvellSend.
 */
#include "services/corvell/CorvellAnalyticsAdapter.h"

#include <algorithm>

#include "platform/core/NumberText.h"
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"
#include "services/outside/DevicePrefs.h"

namespace Brindlewick::Modules::Corvell {

using namespace Brindlewick::Modules::Analytics;

const hm::sdk::AttributionValues CorvellAnalyticsAdapter::EmptyEventValues{};

namespace {
template <size_t N>
bool IsMilestone(const std::array<int32_t, N>& milestones, int32_t count) {
    // Matches exact values only: a count that moves past a milestone without landing on it does
    // not trigger it later.
    return std::find(milestones.begin(), milestones.end(), count) != milestones.end();
}

// The counters are device preferences, so any stored number may come back; the original's
// integers wrap at the top instead of overflowing.
int32_t Incremented(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u); }

bool IsLevelReachMilestone(int32_t locationNum) {
    static constexpr std::array<int32_t, 5> kLocations{3, 5, 10, 20, 50};
    return IsMilestone(kLocations, locationNum);
}
}  // namespace

// The handlers capture `this`, so the adapter must stay at its address while they can run; a
// copied map would still call into the first object.
CorvellAnalyticsAdapter::CorvellAnalyticsAdapter(hm::sdk::IAttributionService& service) : service_(service) {
    eventsMapping_["rewarded_start"] = [this] { SendAdView(); };
    eventsMapping_["rewarded_done"] = [this] { SendAdCompleted(); };
    eventsMapping_["interstitial_done"] = [this] { SendAdCompleted(); };
}

void CorvellAnalyticsAdapter::Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance) {
    if (const auto found = eventsMapping_.find(evt.EventName()); found != eventsMapping_.end()) found->second();

    using BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent;
    // The cast gives null for other event types. The concrete type is needed because the location
    // number is not among the event's arguments.
    if (const auto* levelDone = dynamic_cast<const AnalyticsLevelDoneEvent*>(&evt.SourceEvent())) {
        if (IsLevelReachMilestone(levelDone->LocationNum()))
            CorvellSend("lvl_reach_" + hm::core::FormatInt(levelDone->LocationNum()));
    }
}

void CorvellAnalyticsAdapter::CorvellSend(const std::string& eventName, const hm::sdk::AttributionValues* eventValues) {
    // Both branches are const lvalues of the same type, so choosing between them copies no map.
    service_.SendEvent(eventName, eventValues != nullptr ? *eventValues : EmptyEventValues);
}

// With 4 stored, the next view stores 5 and sends "ad_view" and "ad_view_5"; the one after stores
// 6 and sends only "ad_view".
void CorvellAnalyticsAdapter::SendAdView() {
    const int32_t count = Incremented(AdViewCount());
    // Stored before anything is sent, so a send that throws does not make the next view reuse this
    // number.
    SetAdViewCount(count);
    CorvellSend("ad_view");
    if (IsMilestone(adViewEventTargetCount_, count)) CorvellSend("ad_view_" + hm::core::FormatInt(count));
}

// Follows the same order as SendAdView, but with its own counter and milestone list.
void CorvellAnalyticsAdapter::SendAdCompleted() {
    const int32_t count = Incremented(AdCompletedCount());
    SetAdCompletedCount(count);
    CorvellSend("ad_completed");
    if (IsMilestone(adCompletedEventTargetCount_, count)) CorvellSend("ad_completed_" + hm::core::FormatInt(count));
}

// A missing key reads as 0, so the first view on an installation counts as 1 and already hits a
// milestone.
int32_t CorvellAnalyticsAdapter::AdViewCount() { return DevicePrefs::GetInt(kAdViewCountKey, 0); }
void CorvellAnalyticsAdapter::SetAdViewCount(int32_t value) { DevicePrefs::SetInt(kAdViewCountKey, value); }
int32_t CorvellAnalyticsAdapter::AdCompletedCount() { return DevicePrefs::GetInt(kAdCompletedCountKey, 0); }
void CorvellAnalyticsAdapter::SetAdCompletedCount(int32_t value) { DevicePrefs::SetInt(kAdCompletedCountKey, value); }

}  // namespace Brindlewick::Modules::Corvell

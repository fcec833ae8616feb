/*
 * Passes events and changed properties on to an attached record. Readiness hangs on two calls that
 * may come in either order, SetRecord and TrackerSetup, so both end in CompleteWhenReady.
 */
#include "publisher/core/events/RecordingTracker.h"

#include <exception>

#include "platform/core/Log.h"

namespace Quenmark {

void RecordingTracker::SetRecord(hm::sdk::IAnalyticsTransport* record) {
    record_ = record;
    attached_ = true;
    CompleteWhenReady();
}

void RecordingTracker::TrackerSetup() {
    setUp_ = true;
    CompleteWhenReady();
}

void RecordingTracker::CompleteWhenReady() {
    // A null record_ alone is ambiguous: with attached_ unset it means "wait", with it set "no
    // record this run". Once complete, the outcome stays and later calls only swap the record.
    if (ready_->IsComplete() || !attached_) return;
    if (!record_)
        ready_->CompleteFalse({});
    else if (setUp_)
        ready_->CompleteTrue({});
}

void RecordingTracker::OnChangedProps(const PropertyMap& changedProps) {
    if (changedProps.empty()) return;
    EventData args = EventData::object();
    // The visit stores each value under its own type, so a number stays a number in the JSON.
    for (const auto& entry : changedProps)
        std::visit([&args, &entry](const auto& typed) { args[entry.first] = typed; }, entry.second);
    Send(kPropertiesRecord, args);
}

void RecordingTracker::OnEvent(const std::string& name, const EventData& data) { Send(name, data); }

void RecordingTracker::Send(const std::string& name, const EventData& args) {
    if (!record_) return;
    try {
        record_->Send({kService, name, args});
    } catch (const std::exception& error) {
        hm::core::Log::Error(Identifier(), error.what());
    }
}

}  // namespace Quenmark

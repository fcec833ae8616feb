#pragma once
// The tracker of a desktop or headless run: every event the bus delivers goes to the analytics
// record (analytics.jsonl) as the outside analytics services' stand-ins write theirs:
//
//   {"service": "quenmark", "name": "session_start", "args": {"install_id": "..."}}
//   {"service": "quenmark", "name": "user_properties", "args": {"device_model": "desktop", ...}}
//
// Changed properties come as a "user_properties" record before the event that carries them.
// Like every tracker it starts once the data consent is given; it is ready once a record is
// attached as well (`SetRecord`), so the events of the run's start wait for the analytics file.
// Attaching none (no file this run) before it was ready drops everything; detaching later drops
// what follows. A record that fails is logged as an error ("[RecordingTracker] ...") and the
// run goes on. Main thread only.

#include <memory>

#include "platform/sdk/AnalyticsTransport.h"
#include "publisher/core/events/BaseTracker.h"

namespace Quenmark {

class RecordingTracker final : public BaseTracker {
public:
    static constexpr const char* kService = "quenmark";
    static constexpr const char* kPropertiesRecord = "user_properties";

    RecordingTracker() : BaseTracker("RecordingTracker") {}

    // Not owned; it must stay until replaced or detached (null).
    void SetRecord(hm::sdk::IAnalyticsTransport* record);

protected:
    IBinOnce<>& TrackerReady() override { return *ready_; }
    CustomEventDelegates GetCustomEventDelegates() override { return {}; }
    void OnChangedProps(const PropertyMap& changedProps) override;
    void OnEvent(const std::string& name, const EventData& data) override;
    void TrackerSetup() override;

private:
    void CompleteWhenReady();
    void Send(const std::string& name, const EventData& args);

    std::shared_ptr<BinOnce<>> ready_ = std::make_shared<BinOnce<>>();
    hm::sdk::IAnalyticsTransport* record_ = nullptr;
    bool setUp_ = false;
    bool attached_ = false;
};

}  // namespace Quenmark

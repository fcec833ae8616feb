#pragma once
// What the desktop app gives the publisher layer: its load-time hooks, a stand-in for the
// phone's native side (device facts, an advertising id of ours, the alert as a dialog on a UI
// panel) behind `NativeUtils`, the attribution SDK's stand-in (AttributionKit.h), and the tracker that records the kit's events (RecordingTracker).
//
//   PublisherHost publisher({.engine = &engine, .alertPanel = &overlays,
//                            .alertView = views.Get(NativeAlertDialog::kTemplateName),
//                            .dataDirectory = dataDir, .appVersion = HM_VERSION});
//   publisher.SetAnalyticsRecord(outside.Recorder());   // once the analytics file is open
//   publisher.SetAnalyticsRecord(nullptr);              // before it closes
//
// Make it before the engine runs its first frame (the hooks need that; the tracker is made by one
// before the first scene); destroying it detaches the native side. One at a time; the engine, panel and template must
// outlive it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::engine {
class Engine;
}
namespace hm::sdk {
class DesktopNativeDevice;
class IAnalyticsTransport;
class LocalAttributionKit;
}  // namespace hm::sdk

namespace Quenmark {

class NativeAlertDialog;
class RecordingTracker;

class PublisherHost {
public:
    struct Setup {
        hm::engine::Engine* engine = nullptr;     // not owned
        hm::ui::ViewPanel* alertPanel = nullptr;  // not owned
        hm::ui::ViewTemplatePtr alertView{};
        std::filesystem::path dataDirectory{};
        std::string appVersion{};
    };

    // Throws hm::core::ArgumentNullException for a missing engine, panel or template.
    explicit PublisherHost(Setup setup);
    ~PublisherHost();
    PublisherHost(const PublisherHost&) = delete;
    PublisherHost& operator=(const PublisherHost&) = delete;

    NativeAlertDialog& AlertDialog() { return *dialog_; }
    hm::sdk::DesktopNativeDevice& Device() { return *device_; }
    // The attribution SDK's stand-in; its calls go to the analytics record as well.
    hm::sdk::LocalAttributionKit& Attribution() { return *attribution_; }

    // Where the kit's events are recorded (not owned); null: nowhere (from now on). The events of
    // the start wait until the first call.
    void SetAnalyticsRecord(hm::sdk::IAnalyticsTransport* record);

private:
    std::unique_ptr<NativeAlertDialog> dialog_;
    std::unique_ptr<hm::sdk::DesktopNativeDevice> device_;
    std::unique_ptr<hm::sdk::LocalAttributionKit> attribution_;
    std::shared_ptr<RecordingTracker> tracker_;  // made by a load-time hook
    hm::sdk::IAnalyticsTransport* record_ = nullptr;
    bool recordGiven_ = false;
};

}  // namespace Quenmark

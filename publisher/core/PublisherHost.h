#pragma once
// What the desktop app gives the publisher layer: its load-time hooks, and a stand-in for the
// phone's native side (device facts, an advertising id of ours, the alert as a dialog on a UI
// panel) behind `NativeUtils`.
//
//   PublisherHost publisher({.engine = &engine, .alertPanel = &overlays,
//                            .alertView = views.Get(NativeAlertDialog::kTemplateName),
//                            .dataDirectory = dataDir, .appVersion = HM_VERSION});
//
// Make it before the engine runs its first frame (the hooks need that); destroying it detaches
// the native side. One at a time; the engine, panel and template must outlive it.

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
}

namespace Quenmark {

class NativeAlertDialog;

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

private:
    std::unique_ptr<NativeAlertDialog> dialog_;
    std::unique_ptr<hm::sdk::DesktopNativeDevice> device_;
};

}  // namespace Quenmark

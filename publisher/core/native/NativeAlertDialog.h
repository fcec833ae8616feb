#pragma once
// The native alert as the desktop draws it: a modal dialog with a title, a message and one or
// two buttons over a dark full-screen panel that takes every tap. Headless runs show it too,
// where scripted clicks answer it.
//
//   NativeAlertDialog dialog(overlays, views.Get(NativeAlertDialog::kTemplateName));
//   hm::sdk::DesktopNativeDevice device({.dataDirectory = dir, .alerts = &dialog});
//
// One alert at a time: one shown while another is open waits and comes up when that one is
// answered. The template is "NativeAlertDialog" (nodes "alertDialog", "alertTitle",
// "alertMessage", "alertPositiveButton", "alertNegativeButton"; variables "title" and
// "message"); the negative button is hidden when its label is empty. Destroying the dialog takes
// the alerts away unanswered. The panel and the template must outlive the dialog. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/reactive/Lifetime.h"
#include "platform/sdk/NativeDevice.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace Quenmark {

class NativeAlertDialog final : public hm::sdk::IAlertPresenter {
public:
    static constexpr const char* kTemplateName = "NativeAlertDialog";

    NativeAlertDialog(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view);
    ~NativeAlertDialog() override;
    NativeAlertDialog(const NativeAlertDialog&) = delete;
    NativeAlertDialog& operator=(const NativeAlertDialog&) = delete;

    void Show(const hm::sdk::AlertRequest& request, std::function<void(bool positive)> answer) override;

    bool IsShown() const { return onScreen_ != nullptr; }
    // Alerts not answered yet, the one on screen included.
    size_t Waiting() const { return alerts_.size(); }

private:
    struct Alert {
        std::uint64_t id = 0;
        hm::sdk::AlertRequest request;
        std::function<void(bool)> answer;
    };

    void ShowFirst();
    void Resolve(std::uint64_t alertId, bool positive);

    hm::ui::ViewPanel& panel_;
    hm::ui::ViewTemplatePtr view_;
    std::deque<Alert> alerts_;  // the first one is on screen
    std::uint64_t lastAlertId_ = 0;
    std::unique_ptr<hm::reactive::LifetimeController> onScreen_;
};

}  // namespace Quenmark

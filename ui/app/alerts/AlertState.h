#pragma once
// The alert's state. Sends "navigation" with route "alert_" + `Style` (its case kept, e.g.
// alert_Abandon_Level) and action open when it starts and close when it is disposed. Each button
// runs its action first and then sends "click" with placement "alert_" + `Style` and button "ok"
// or "close", so the event follows the alert's pop; an alert without an OK action still sends it
// and stays open.

#include <string>

#include "platform/reactive/Computed.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/alerts/AlertWidget.h"
#include "ui/app/alerts/IAlertState.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {

class AlertState final : public hm::ui::ViewState<AlertWidget>, public IAlertState {
public:
    explicit AlertState(hm::ui::ViewReference view);

    const std::string& Style() const override { return style_.Value(); }
    const std::string& Message() const override { return message_.Value(); }
    bool CanClose() const override { return canClose_.Value(); }
    void OnOkClick() override;
    void OnCloseClick() override;

    void InitState() override;
    void Dispose() override;

    // "alert_" + the style, as the alert's analytics name it.
    std::string AnalyticsRoute() const;

private:
    hm::reactive::Computed<std::string> style_;
    hm::reactive::Computed<std::string> message_;
    hm::reactive::Computed<bool> canClose_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts

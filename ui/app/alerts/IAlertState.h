#pragma once
// What the alert's view reads (reactive) and calls.

#include <string>

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {

class IAlertState {
public:
    virtual ~IAlertState() = default;
    virtual const std::string& Style() const = 0;
    // The empty text when the alert has no message.
    virtual const std::string& Message() const = 0;
    virtual bool CanClose() const = 0;
    virtual void OnOkClick() = 0;
    virtual void OnCloseClick() = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts

#pragma once
// The alert's view (template "AlertView"). Nodes: the buttons "okButton" and "closeButton", the
// object "closeRoot" holding the close control, root variables "style" and "message", and the
// style slot "style" whose preset "Default" turns the style key into the alert's texts and look.
// The buttons call whichever alert the view shows at click time.

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/app/alerts/IAlertState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views::Alerts {

class AlertView final : public hm::ui::ViewOf<Widgets::Alerts::IAlertState> {
public:
    static constexpr const char* kTemplateName = "AlertView";
    static constexpr const char* kStyleSlot = "style";
    static constexpr const char* kDefaultStyle = "Default";

    AlertView();
    ~AlertView() override;

protected:
    void Awake() override;
    void Render(Widgets::Alerts::IAlertState& state) override;

private:
    hm::ui::ViewNode* closeRoot_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views::Alerts

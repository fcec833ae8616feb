#pragma once
// The not-enough-gems popup's view (template "NotEnoughGemsView"): the button "closeButton" calls
// `Close`, the host node "offers" shows the offers row, and the preset "Default" of the style slot
// "style" is applied at each render.

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/app/gems/NotEnoughGemsState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

class NotEnoughGemsView final : public hm::ui::ViewOf<Widgets::NotEnoughGemsState> {
public:
    static constexpr const char* kTemplateName = "NotEnoughGemsView";

    NotEnoughGemsView();
    ~NotEnoughGemsView() override;

protected:
    void Awake() override;
    void Render(Widgets::NotEnoughGemsState& state) override;

private:
    hm::ui::ViewNode* offers_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views

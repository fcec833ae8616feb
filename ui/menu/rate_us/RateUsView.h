#pragma once
// The rate-us popup's view (template "RateUsView"): buttons "closeButton", "star1Button" to
// "star5Button" (in that order: the i-th votes i stars) and "sendOpinionButton", which sends the
// text of the input "opinionInput"; the group "opinionGroup" shows while an opinion is asked
// for, the text "warningText" while an empty opinion was refused; style slot "style" at
// "Default".

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/menu/rate_us/RateUsState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

class RateUsView final : public hm::ui::ViewOf<Widgets::IRateUsState> {
public:
    static constexpr const char* kTemplateName = "RateUsView";
    static constexpr int kStars = 5;
    RateUsView();
    ~RateUsView() override;

protected:
    void Awake() override;
    void Render(Widgets::IRateUsState& state) override;

private:
    hm::ui::ViewNode* opinionInput_ = nullptr;
    hm::ui::ViewNode* opinionGroup_ = nullptr;
    hm::ui::ViewNode* warningText_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views

#pragma once
// The views of the offline reward popup.
//
//   OfflineRewardView (template "OfflineRewardView")  host "rewardPanel" shows the bank lines;
//                                                     button "collectButton" collects and closes;
//                                                     style slot "style" at "Default"
//   RewardCurrencyView (template "RewardCurrencyView") variables "amount" (compact big-number
//                                                     text) and "sprite" (the currency); style
//                                                     slot "style" at the currency (one preset per
//                                                     currency type and hard-currency key)

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/menu/offline/OfflineRewardStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
class StyleContext;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

class OfflineRewardView final : public hm::ui::ViewOf<Widgets::IOfflineRewardState> {
public:
    static constexpr const char* kTemplateName = "OfflineRewardView";
    OfflineRewardView();
    ~OfflineRewardView() override;

protected:
    void Awake() override;
    void Render(Widgets::IOfflineRewardState& state) override;

private:
    hm::ui::ViewNode* panel_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class RewardCurrencyView final : public hm::ui::ViewOf<Widgets::IRewardCurrencyState> {
public:
    static constexpr const char* kTemplateName = "RewardCurrencyView";
    RewardCurrencyView();
    ~RewardCurrencyView() override;

protected:
    void Awake() override;
    void Render(Widgets::IRewardCurrencyState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views

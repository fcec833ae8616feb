#pragma once
// The views of the resource widgets.
//
//   CurrencyView (templates "CurrencyLimitedView", "CurrencyUnlimitedView"): the variables
//     "amount" and "limit" and the style slot "style" (one preset per currency type) are set at
//     most once every 0.15 s of unscaled time, on the first frame after a change; the slider
//     "amountSlider" (limited template) follows Amount / Limit at every change. Activation
//     restarts the throttle, refreshes at once and points the pop-up target at the currency type;
//     the target follows the counter every frame (CounterEffectTarget.h) and goes at deactivation.
//   HardCurrencyView (template "HardCurrencyView"): "amount" as a whole number, style slot
//     "style" at the currency key, "plusRoot" shown and "button" tappable exactly when the plus
//     button is wanted; a tap runs the state's OnClick.
//   BottomMenuTabView (template "BottomMenuTabView"): style slot "style" at the tab's style,
//     "button" tappable exactly when not selected, "notifyRoot" shown when NotifyActive.
//
// An amount whose ratio to the limit is outside the float range fails the render
// (BigDouble::ToFloatOrThrow).

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/app/widgets/CounterEffectTarget.h"
#include "ui/app/widgets/CurrencyStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
class StyleContext;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

class CurrencyView final : public hm::ui::ViewOf<Widgets::ICurrencyState> {
public:
    static constexpr const char* kLimitedTemplate = "CurrencyLimitedView";
    static constexpr const char* kUnlimitedTemplate = "CurrencyUnlimitedView";
    static constexpr double kRefreshSeconds = 0.15;  // unscaled

    CurrencyView();
    ~CurrencyView() override;

    // Where the battle's pop-ups of the shown currency type land.
    Widgets::CounterEffectTarget& EffectTarget() { return effectTarget_; }
    // Text refreshes so far (the throttle's measure).
    int TextRefreshes() const { return textRefreshes_; }

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::ICurrencyState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void RefreshTexts(Widgets::ICurrencyState& state);

    hm::ui::ViewNode* amountSlider_ = nullptr;  // none in the unlimited template
    Widgets::CounterEffectTarget effectTarget_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> style_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
    double nextRefreshTime_ = 0;  // unscaled seconds
    bool refreshRequired_ = false;
    int textRefreshes_ = 0;
};

class HardCurrencyView final : public hm::ui::ViewOf<Widgets::IHardCurrencyState> {
public:
    static constexpr const char* kTemplateName = "HardCurrencyView";
    HardCurrencyView();
    ~HardCurrencyView() override;

protected:
    void Awake() override;
    void Render(Widgets::IHardCurrencyState& state) override;

private:
    hm::ui::ViewNode* button_ = nullptr;
    hm::ui::ViewNode* plusRoot_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> style_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

class BottomMenuTabView final : public hm::ui::ViewOf<Widgets::IBottomMenuTabState> {
public:
    static constexpr const char* kTemplateName = "BottomMenuTabView";
    BottomMenuTabView();
    ~BottomMenuTabView() override;

protected:
    void Awake() override;
    void Render(Widgets::IBottomMenuTabState& state) override;

private:
    hm::ui::ViewNode* button_ = nullptr;
    hm::ui::ViewNode* notifyRoot_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> style_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views

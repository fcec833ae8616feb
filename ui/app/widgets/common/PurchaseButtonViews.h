#pragma once
// The views of the purchase buttons (PurchaseButtons.h). Each binds every button named in its
// template's `buttons` list (a node "buttons" whose button children are the taps) to the state's
// OnClick: taps are not throttled and a button inside an unavailable root still reports its tap.
// Each applies the preset "Default" of the style slot "style" at every render, after setting the
// variables its texts read:
//
//   HardCurrencyButtonView  "price_currency", "price_currency_amount", "price"; "availableRoot"
//                           when the gems held cover the price, else "unavailableRoot"
//   AdButtonView            "adAvailableRoot" when a rewarded advert is ready, else "adUnavailableRoot"
//   IapButtonView           "price"; "availableRoot" once the store has initialized, else "unavailableRoot"
//   FreeButtonView          nothing more
//   BreakButtonView         "break_d", "break_h", "break_m", "break_s": the days, hours, minutes
//                           and seconds of BreakTime - now (truncated toward zero, so negative
//                           once the break is over); now is the local clock, sampled on
//                           activation and then once a second of unscaled time
//
// Numbers are plain decimal integers.

#include <memory>
#include <vector>

#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/ui/views/View.h"
#include "ui/app/widgets/common/PurchaseButtons.h"

namespace BWK::Hollowmere::UI::Code::Views::Common {

// The shared part: the buttons, the style and the variables.
template <class TState>
class PurchaseButtonView : public hm::ui::ViewOf<TState> {
public:
    static constexpr const char* kDefaultStyle = "Default";
    ~PurchaseButtonView() override;

protected:
    void Awake() override;
    void SetVariable(std::string_view key, std::string_view value);
    void ApplyDefaultStyle();

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> style_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

// The break's remaining time in its four parts.
struct BreakParts {
    long long days = 0;
    int hours = 0, minutes = 0, seconds = 0;
    static BreakParts Between(hm::core::DateTime now, hm::core::DateTime breakTime);
};

class HardCurrencyButtonView final : public PurchaseButtonView<Widgets::Common::IHardCurrencyButtonState> {
protected:
    void Render(Widgets::Common::IHardCurrencyButtonState& state) override;
};

class AdButtonView final : public PurchaseButtonView<Widgets::Common::IAdButtonState> {
protected:
    void Render(Widgets::Common::IAdButtonState& state) override;
};

class IapButtonView final : public PurchaseButtonView<Widgets::Common::IIapButtonState> {
protected:
    void Render(Widgets::Common::IIapButtonState& state) override;
};

class FreeButtonView final : public PurchaseButtonView<Widgets::Common::IFreeButtonState> {
protected:
    void Render(Widgets::Common::IFreeButtonState& state) override;
};

class BreakButtonView final : public PurchaseButtonView<Widgets::Common::IBreakButtonState> {
public:
    static constexpr double kSampleSeconds = 1.0;  // unscaled

protected:
    void OnActivate() override;
    void Update(const hm::ui::UiFrame& frame) override;
    void Render(Widgets::Common::IBreakButtonState& state) override;

private:
    void Sample(double unscaledTime);
    double lastAtomDateTimeUpdateTime_ = 0;  // unscaled seconds
    double unscaledTime_ = 0;                // as of the last frame
};

}  // namespace BWK::Hollowmere::UI::Code::Views::Common

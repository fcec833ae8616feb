#pragma once
// The five small buttons that say how something is obtained and report a tap to whoever placed
// them: a price in gems, a rewarded advert, an in-app purchase at the store's price, a free claim,
// and a countdown until a break ends. The creator gives each its template (`View`) and the action
// of a tap (`OnClick`, may be none); the buttons never change game state. Their states come from
// the state registry (GameMainModule).
//
// States (reactive values named "BWK.Hollowmere.UI.Code.Widgets.Common.<State>::<Member>"):
//   HardCurrencyButtonState  CurrencyKey, Amount (gems held), Price; an unknown key fails with the
//                            table model's missing-key error
//   AdButtonState            AdAvailable: the advertising facade has a rewarded advert
//   IapButtonState           Available: the store has initialized; Price: its localized price
//   BreakButtonState         BreakTime, AtomDateTimeNow (the view's last sample of the local clock)
// Every OnClick() runs the widget's OnClick when it is set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/DateTime.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Common {

// ---- Widgets ----

template <class W>
class PurchaseButtonWidget : public hm::ui::StatefulWidget {
public:
    PurchaseButtonWidget(std::function<void()> onClick, hm::ui::ViewReference view)
        : OnClick(std::move(onClick)), View(std::move(view)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<W>(); }

    const std::function<void()> OnClick;
    const hm::ui::ViewReference View;
};

class HardCurrencyButtonWidget final : public PurchaseButtonWidget<HardCurrencyButtonWidget> {
public:
    HardCurrencyButtonWidget(std::string hardCurrencyKey, std::int32_t price, std::function<void()> onClick,
                             hm::ui::ViewReference view)
        : PurchaseButtonWidget(std::move(onClick), std::move(view)), HardCurrencyKey(std::move(hardCurrencyKey)), Price(price) {}
    const std::string HardCurrencyKey;
    const std::int32_t Price;  // gems
};

class AdButtonWidget final : public PurchaseButtonWidget<AdButtonWidget> {
public:
    using PurchaseButtonWidget::PurchaseButtonWidget;
};

class IapButtonWidget final : public PurchaseButtonWidget<IapButtonWidget> {
public:
    IapButtonWidget(std::string productId, std::function<void()> onClick, hm::ui::ViewReference view)
        : PurchaseButtonWidget(std::move(onClick), std::move(view)), ProductId(std::move(productId)) {}
    const std::string ProductId;
};

class FreeButtonWidget final : public PurchaseButtonWidget<FreeButtonWidget> {
public:
    using PurchaseButtonWidget::PurchaseButtonWidget;
};

class BreakButtonWidget final : public PurchaseButtonWidget<BreakButtonWidget> {
public:
    BreakButtonWidget(hm::core::DateTime breakTime, std::function<void()> onClick, hm::ui::ViewReference view)
        : PurchaseButtonWidget(std::move(onClick), std::move(view)), BreakTime(breakTime) {}
    const hm::core::DateTime BreakTime;  // local time
};

// ---- State interfaces ----

class IClickableButtonState {
public:
    virtual ~IClickableButtonState() = default;
    virtual void OnClick() = 0;
};

class IHardCurrencyButtonState : public IClickableButtonState {
public:
    virtual std::string CurrencyKey() const = 0;
    virtual std::int32_t Amount() const = 0;
    virtual std::int32_t Price() const = 0;
};

class IAdButtonState : public IClickableButtonState {
public:
    virtual bool AdAvailable() const = 0;
};

class IIapButtonState : public IClickableButtonState {
public:
    virtual bool Available() const = 0;
    virtual std::string Price() const = 0;
};

class IFreeButtonState : public IClickableButtonState {};

class IBreakButtonState : public IClickableButtonState {
public:
    virtual hm::core::DateTime BreakTime() const = 0;
    virtual hm::core::DateTime AtomDateTimeNow() const = 0;
    virtual void SetAtomDateTimeNow(hm::core::DateTime now) = 0;
};

// ---- States ----

// The view is the widget's; a tap runs the widget's action.
template <class W, class I>
class PurchaseButtonState : public hm::ui::ViewState<W>, public I {
public:
    hm::ui::ViewReference View() const override { return this->Widget().View; }
    void OnClick() override {
        const std::function<void()> click = this->Widget().OnClick;
        if (click) click();
    }
};

class HardCurrencyButtonState final : public PurchaseButtonState<HardCurrencyButtonWidget, IHardCurrencyButtonState> {
public:
    static constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.Common.HardCurrencyButtonState::";
    explicit HardCurrencyButtonState(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies);

    ECS::Code::Currencies::HardCurrencyModel& HardCurrency() const;
    std::string CurrencyKey() const override { return Widget().HardCurrencyKey; }
    std::int32_t Amount() const override { return amount_.Value(); }
    std::int32_t Price() const override { return price_.Value(); }

private:
    ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies_;
    hm::reactive::Computed<std::int32_t> amount_;
    hm::reactive::Computed<std::int32_t> price_;
};

class AdButtonState final : public PurchaseButtonState<AdButtonWidget, IAdButtonState> {
public:
    bool AdAvailable() const override;
};

class IapButtonState final : public PurchaseButtonState<IapButtonWidget, IIapButtonState> {
public:
    bool Available() const override;
    std::string Price() const override;
};

class FreeButtonState final : public PurchaseButtonState<FreeButtonWidget, IFreeButtonState> {};

class BreakButtonState final : public PurchaseButtonState<BreakButtonWidget, IBreakButtonState> {
public:
    static constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.Common.BreakButtonState::";
    BreakButtonState();

    hm::core::DateTime BreakTime() const override { return Widget().BreakTime; }
    hm::core::DateTime AtomDateTimeNow() const override { return now_.Value(); }
    void SetAtomDateTimeNow(hm::core::DateTime now) override { now_.SetValue(now); }

private:
    hm::reactive::Atom<hm::core::DateTime> now_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Common

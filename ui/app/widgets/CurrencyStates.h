#pragma once
// The states of the resource widgets (CurrencyWidgets.h).
//
// CurrencyState: `View` is the limited template for a currency with a limit, else the unlimited
// one; `Style` the currency's type; `Amount` its amount less every amount still flying to the
// counter (`AmountWithDelayedVisualization`); `Limit` its limit, or none. A name without a row
// fails with the table model's missing-key error when the state reads it.
// CurrencyPanelState: a row (start-aligned, largest size on both axes) of one CurrencyWidget per
// currency in table order whose type is not "Energy" and which is visible; rebuilt when a
// visibility changes.
// HardCurrencyState: `CurrencyKey`, the `Amount` held, `ShowPlusButton`, `OnClick` (the widget's).
// BottomMenuTabState: the widget's `Style`, `Selected`, `NotifyActive`; `Click` runs its `OnClick`.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/reactive/Computed.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/widgets/CurrencyWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ICurrencyState {
public:
    virtual ~ICurrencyState() = default;
    virtual std::string Style() const = 0;
    virtual Skerrow::Numeric::BigDouble Amount() const = 0;
    virtual std::optional<Skerrow::Numeric::BigDouble> Limit() const = 0;
};

class CurrencyState final : public hm::ui::ViewState<CurrencyWidget>, public ICurrencyState {
public:
    static constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.CurrencyState::";

    CurrencyState(hm::ui::ViewReference limitedView, hm::ui::ViewReference unlimitedView,
                  ECS::Code::Currencies::CurrenciesModel& currencies);

    hm::ui::ViewReference View() const override;
    ECS::Code::Currencies::CurrencyModel& Currency() const;
    std::string Style() const override { return style_.Value(); }
    Skerrow::Numeric::BigDouble Amount() const override { return amount_.Value(); }
    std::optional<Skerrow::Numeric::BigDouble> Limit() const override { return limit_.Value(); }

private:
    hm::ui::ViewReference limitedView_, unlimitedView_;
    ECS::Code::Currencies::CurrenciesModel& currencies_;
    hm::reactive::Computed<std::string> style_;
    hm::reactive::Computed<Skerrow::Numeric::BigDouble> amount_;
    hm::reactive::Computed<std::optional<Skerrow::Numeric::BigDouble>> limit_;
};

class CurrencyPanelState final : public hm::ui::StateOf<CurrencyPanelWidget> {
public:
    static constexpr const char* kEnergyType = "Energy";

    explicit CurrencyPanelState(ECS::Code::Currencies::CurrenciesModel& currencies) : currencies_(currencies) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    static bool IsCurrencyVisible(const ECS::Code::Currencies::CurrencyModel& currency);

private:
    ECS::Code::Currencies::CurrenciesModel& currencies_;
};

class IHardCurrencyState {
public:
    virtual ~IHardCurrencyState() = default;
    virtual std::string CurrencyKey() const = 0;
    virtual std::int32_t Amount() const = 0;
    virtual bool ShowPlusButton() const = 0;
    virtual void OnClick() = 0;
};

class HardCurrencyState final : public hm::ui::ViewState<HardCurrencyWidget>, public IHardCurrencyState {
public:
    HardCurrencyState(hm::ui::ViewReference view, ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies)
        : ViewState(std::move(view)), hardCurrencies_(hardCurrencies) {}

    std::string CurrencyKey() const override { return Widget().HardCurrencyKey; }
    std::int32_t Amount() const override { return hardCurrencies_.Get(CurrencyKey()).Amount(); }
    bool ShowPlusButton() const override { return Widget().ShowPlusButton; }
    void OnClick() override;

private:
    ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies_;
};

class IBottomMenuTabState {
public:
    virtual ~IBottomMenuTabState() = default;
    virtual std::string Style() const = 0;
    virtual bool Selected() const = 0;
    virtual bool NotifyActive() const = 0;
    virtual void Click() = 0;
};

class BottomMenuTabState final : public hm::ui::ViewState<BottomMenuTabWidget>, public IBottomMenuTabState {
public:
    using ViewState::ViewState;
    std::string Style() const override { return Widget().Style; }
    bool Selected() const override { return Widget().Selected; }
    bool NotifyActive() const override { return Widget().NotifyActive; }
    void Click() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

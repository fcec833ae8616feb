/*
 * Supplies the values and click handling behind the resource counters and the bottom menu tabs. A
 * currency state computes type, amount and limit from the model its widget names, and picks its
 * template by whether that model has a limit. The panel state turns the visible currencies into a
 * row of such counters.
 */
#include "ui/app/widgets/CurrencyStates.h"

#include <functional>
#include <vector>

#include "platform/ui/layout/Layouts.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Currencies::CurrencyModel;
using Skerrow::Numeric::BigDouble;

// The computed values reach `currencies_` through `this`, so that member must stay declared ahead
// of them.
CurrencyState::CurrencyState(hm::ui::ViewReference limitedView, hm::ui::ViewReference unlimitedView,
                             ECS::Code::Currencies::CurrenciesModel& currencies)
    : limitedView_(std::move(limitedView)),
      unlimitedView_(std::move(unlimitedView)),
      currencies_(currencies),
      style_(Lifetime(), [this] { return Currency().Type(); }, std::string(kDebugPrefix) + "Style"),
      amount_(Lifetime(), [this] { return Currency().AmountWithDelayedVisualization(); },
              std::string(kDebugPrefix) + "Amount"),
      limit_(Lifetime(),
             [this]() -> std::optional<BigDouble> {
                 const CurrencyModel& currency = Currency();
                 // The empty optional keeps "no limit" apart from a limit of zero.
                 if (!currency.HasLimit()) return std::nullopt;
                 return currency.Limit();
             },
             std::string(kDebugPrefix) + "Limit") {}

CurrencyModel& CurrencyState::Currency() const { return currencies_.Get(Widget().CurrencyName); }

hm::ui::ViewReference CurrencyState::View() const { return Currency().HasLimit() ? limitedView_ : unlimitedView_; }

bool CurrencyPanelState::IsCurrencyVisible(const CurrencyModel& currency) {
    return currency.Type() != kEnergyType && currency.Visible();
}

hm::ui::WidgetPtr CurrencyPanelState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> counters;
    const std::vector<std::string>& keys = currencies_.Keys();
    // Pairs keys and models by index, so the two lists must share order and length. The name is
    // passed twice, as the widget's key and as its currency.
    for (size_t i = 0; i < keys.size(); ++i)
        if (IsCurrencyVisible(*currencies_.Values()[i])) counters.push_back(hm::ui::Keyed<CurrencyWidget>(keys[i], keys[i]));
    return std::make_shared<hm::ui::Row>(hm::ui::Row::Setup{.children = std::move(counters),
                                                            .mainAlign = hm::ui::Align::Start,
                                                            .crossAlign = hm::ui::Align::Start,
                                                            .mainSize = hm::ui::AxisSize::Max,
                                                            .crossSize = hm::ui::AxisSize::Max});
}

void HardCurrencyState::OnClick() {
    // Calls a copy, so the function survives even if the click replaces the widget that holds it.
    const std::function<void()> click = Widget().OnClick;
    if (click) click();
}

void BottomMenuTabState::Click() {
    // Copied for the same reason as in HardCurrencyState: selecting a tab may rebuild it.
    const std::function<void()> click = Widget().OnClick;
    if (click) click();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

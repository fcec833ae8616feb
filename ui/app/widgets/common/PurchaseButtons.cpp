/*
 * Supplies the button states with values from outside the widget: gems held from the currency
 * model, advert readiness and store prices from the service singletons. The gem amount and price
 * are computed values, while the advert and store queries go to the service at each call.
 */
#include "ui/app/widgets/common/PurchaseButtons.h"

#include "services/advertising/AdvertisingModule.h"
#include "services/purchasing/PurchasingModule.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Common {

using Brindlewick::Modules::Purchasing::PurchasingInitializationState;

// The lambdas look up the widget and its currency when evaluated, so neither is fixed at
// construction.
HardCurrencyButtonState::HardCurrencyButtonState(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies)
    : hardCurrencies_(hardCurrencies),
      amount_(Lifetime(), [this] { return HardCurrency().Amount(); }, std::string(kDebugPrefix) + "Amount"),
      price_(Lifetime(), [this] { return Widget().Price; }, std::string(kDebugPrefix) + "Price") {}

ECS::Code::Currencies::HardCurrencyModel& HardCurrencyButtonState::HardCurrency() const {
    return hardCurrencies_.Get(CurrencyKey());
}

bool AdButtonState::AdAvailable() const {
    return Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().IsRewardedAvailable();
}

// Any initialization state other than Initialized counts as unavailable.
bool IapButtonState::Available() const {
    return Brindlewick::Modules::Purchasing::PurchasingModule::Instance().Purchasing().InitializationState() ==
           PurchasingInitializationState::Initialized;
}

std::string IapButtonState::Price() const {
    return Brindlewick::Modules::Purchasing::PurchasingModule::Instance().Purchasing().GetLocalizedPriceString(
        Widget().ProductId);
}

// Holds a default DateTime until the view's first sample replaces it.
BreakButtonState::BreakButtonState() : now_(std::string(kDebugPrefix) + "AtomDateTimeNow", hm::core::DateTime{}) {}

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Common

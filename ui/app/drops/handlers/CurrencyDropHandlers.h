#pragma once
// The handlers that credit currency and gem drops:
//
//   CurrencyDropHandler      "currency"       raises CurrencyAddEvent for the next frame: the item
//                                             key, the big-number amount, no pop-up, source Default,
//                                             not from normal play, overflow allowed (a reward may
//                                             take a currency past its limit); the drop's source
//                                             is not passed on
//   HardCurrencyDropHandler  "hard_currency"  HardCurrencyModel::AddAmount with the integer
//                                             amount and the drop's source: Iap and Ads as they
//                                             are, anything else InGame
//
// Both check a drop before any of a chest is credited (the currency table model knows the key,
// the amount is of the right type), so the drop controller refuses a chest with a bad leaf whole.
// Nothing here saves.

#include <optional>
#include <string>

#include "foundation/drops/IDropHandler.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyModel.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {

class CurrencyDropHandler final : public Velloran::DropSystem::IDropHandler {
public:
    // `currencies` checks the keys; none checks only the amount type.
    explicit CurrencyDropHandler(ECS::Code::Currencies::CurrencyAddEvent& currencyAddEvent,
                                 const ECS::Code::Currencies::CurrenciesModel* currencies = nullptr)
        : currencyAddEvent_(currencyAddEvent), currencies_(currencies) {}

    bool CanOpenDrop(const Velloran::DropSystem::Drop& drop) override;
    void CheckDrop(const Velloran::DropSystem::Drop& drop) const override;
    void OpenDrop(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType sourceType,
                  const std::string& sourceName, const std::optional<std::string>& sourceKey) override;

private:
    ECS::Code::Currencies::CurrencyAddEvent& currencyAddEvent_;
    const ECS::Code::Currencies::CurrenciesModel* currencies_;
};

class HardCurrencyDropHandler final : public Velloran::DropSystem::IDropHandler {
public:
    explicit HardCurrencyDropHandler(const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies)
        : hardCurrencies_(hardCurrencies) {}

    static ECS::Code::Currencies::HardCurrencySource GetSource(Velloran::DropSystem::DropSourceType dropSourceType);

    bool CanOpenDrop(const Velloran::DropSystem::Drop& drop) override;
    void CheckDrop(const Velloran::DropSystem::Drop& drop) const override;
    void OpenDrop(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType sourceType,
                  const std::string& sourceName, const std::optional<std::string>& sourceKey) override;

private:
    const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers

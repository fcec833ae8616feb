/*
 * Registers console actions that add fixed amounts of currency. The actions hold callbacks rather
 * than models and ask for the model each time they run, so Setup may come before the models exist.
 * Blood, brains and bones are first translated to the current location's own keys, while gems go
 * to the hard currencies directly.
 */
#include "meta/console/QuillonCurrency.h"

#include <memory>
#include <optional>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using ECS::Code::Locations::LocationDefComponent;
using Skerrow::Numeric::BigDouble;

constexpr const char* kTag = "QuillonCurrency";

void AddToCurrentLocation(const QuillonCurrency::Sources& sources, const std::string& currencyKey) {
    ECS::Code::Currencies::CurrenciesModel* currencies = sources.currencies ? sources.currencies() : nullptr;
    // The model is fetched and tested, but for the location only the callback's presence is
    // checked, since calling an empty std::function throws.
    if (currencies == nullptr || !sources.locationKey) {
        hm::core::Log::Warning(kTag, "No currencies yet: " + currencyKey + " not added");
        return;
    }
    // Looked up on each run, so the action follows the player to another location.
    const LocationDefComponent& location =
        Skerrow::LookupExtensions::FilterLookup<LocationDefComponent>(hm::ecs::World::Default())
            .GetDataRef(sources.locationKey())
            .Value();
    QuillonCurrency::AddCurrency(*currencies, location, currencyKey, BigDouble(QuillonCurrency::kSoftAmount));
}

}  // namespace

void QuillonCurrency::Setup(Sources sources) {
    // The four actions share one read-only copy of the callbacks, which lives on after Setup
    // returns for as long as an action holds it.
    const auto shared = std::make_shared<const Sources>(std::move(sources));
    using hm::core::DebugConsole;
    DebugConsole::RegisterAction(kAddBlood, [shared] { AddToCurrentLocation(*shared, "Blood"); });
    DebugConsole::RegisterAction(kAddBrains, [shared] { AddToCurrentLocation(*shared, "Brains"); });
    DebugConsole::RegisterAction(kAddBones, [shared] { AddToCurrentLocation(*shared, "Bones"); });
    DebugConsole::RegisterAction(kAddGems, [shared] {
        ECS::Code::Currencies::HardCurrenciesModel* gems = shared->hardCurrencies ? shared->hardCurrencies() : nullptr;
        if (gems == nullptr) {
            hm::core::Log::Warning(kTag, "No hard currencies yet: gems not added");
            return;
        }
        AddHardCurrency(*gems, kGemsKey, kGemsAmount);
    });
}

void QuillonCurrency::AddCurrency(ECS::Code::Currencies::CurrenciesModel& currencies,
                                  const LocationDefComponent& location, const std::string& currencyKey,
                                  BigDouble amount) {
    // With a bloodKey of "Blood_2", "Blood" adds to "Blood_2", while a key outside the four kinds
    // passes through unchanged.
    std::string key = currencyKey;
    if (currencyKey == "Blood") key = location.bloodKey;
    else if (currencyKey == "Bones") key = location.bonesKey;
    else if (currencyKey == "Brains") key = location.brainsKey;
    else if (currencyKey == "Energy") key = location.energyKey;
    currencies.Get(key).AddAmount(amount, /*allowOverflow=*/true);
}

// The key is used untranslated, as no location is involved. Every amount added here is booked as
// InGame under kSourceName, whoever the caller is.
void QuillonCurrency::AddHardCurrency(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies,
                                      const std::string& currencyKey, std::int32_t amount) {
    hardCurrencies.Get(currencyKey)
        .AddAmount(amount, ECS::Code::Currencies::HardCurrencySource::InGame, std::string(kSourceName), std::nullopt);
}

}  // namespace BWK::Hollowmere::Scripts::Console

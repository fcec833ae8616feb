#pragma once
// The debug console's currency actions:
//   "Add Blood (100K)", "Add Brains (100K)", "Add Bones (100K)"   100000 of the current location's
//        blood, brains or bones, added even above the currency's limit
//   "Add Gems (1K)"   1000 of the hard currency "Gems", source InGame, source name "cheat"
// The current location's key and the models belong to the layers above, which hand them to
// `Setup`; an action run before they exist (a model not installed yet) logs a warning and adds
// nothing. A location key without a row is the location lookup's error.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/numeric/BigDouble.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
class HardCurrenciesModel;
}  // namespace BWK::Hollowmere::ECS::Code::Currencies
namespace BWK::Hollowmere::ECS::Code::Locations {
struct LocationDefComponent;
}

namespace BWK::Hollowmere::Scripts::Console {

class QuillonCurrency {
public:
    static constexpr const char* kAddBlood = "Add Blood (100K)";
    static constexpr const char* kAddBrains = "Add Brains (100K)";
    static constexpr const char* kAddBones = "Add Bones (100K)";
    static constexpr const char* kAddGems = "Add Gems (1K)";
    static constexpr double kSoftAmount = 100000;
    static constexpr std::int32_t kGemsAmount = 1000;
    static constexpr const char* kGemsKey = "Gems";
    static constexpr const char* kSourceName = "cheat";

    struct Sources {
        std::function<ECS::Code::Currencies::CurrenciesModel*()> currencies;
        std::function<ECS::Code::Currencies::HardCurrenciesModel*()> hardCurrencies;
        std::function<std::string()> locationKey;  // the current location's
    };

    static void Setup(Sources sources);
    // "Blood", "Bones", "Brains" and "Energy" name the location's own currency of that kind;
    // any other key is used as it is. Adds with overflow allowed.
    static void AddCurrency(ECS::Code::Currencies::CurrenciesModel& currencies,
                            const ECS::Code::Locations::LocationDefComponent& location, const std::string& currencyKey,
                            Skerrow::Numeric::BigDouble amount);
    static void AddHardCurrency(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies,
                                const std::string& currencyKey, std::int32_t amount);
};

}  // namespace BWK::Hollowmere::Scripts::Console

#pragma once
// A reward of a whole number of one hard currency, as a drop-definition asset:
//
//   assets/drops/Chest_Location_03.json:
//   {"kind": "dropDefinition", "type": "HardCurrencyDropDefinition", "hardCurrencyKey": "Gems", "amount": 15}
//
// Its builder ("hard_currency" drops) and handler belong to the reward flows and register with
// the drop controller there; until then the controller reports that no builder serves it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

class HardCurrencyDropDefinition final : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    std::string hardCurrencyKey;
    std::int32_t amount = 0;

    // A missing key or an amount below 1 is an asset error naming the field.
    static std::shared_ptr<HardCurrencyDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies

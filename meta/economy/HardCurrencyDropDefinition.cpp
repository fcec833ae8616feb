/*
 * Builds a reward definition from its asset, checking each field right after reading it so a
 * failure names that field.
 */
#include "meta/economy/HardCurrencyDropDefinition.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

std::shared_ptr<HardCurrencyDropDefinition> HardCurrencyDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<HardCurrencyDropDefinition>();
    definition->hardCurrencyKey = reader.String("hardCurrencyKey");
    if (definition->hardCurrencyKey.empty()) reader.Fail("hardCurrencyKey", "must name a hard currency");
    definition->amount = reader.Int("amount");
    // Zero fails too: 1 passes, 0 does not, so a definition without an effect is refused.
    if (definition->amount < 1) reader.Fail("amount", "must be at least 1");
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Currencies

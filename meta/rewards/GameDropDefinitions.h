#pragma once
// The game's own drop definition kinds, made known to the definition reader
// (foundation/drops/DropDefinitionTypes.h), and the readers their fields share.
//
//   RegisterGameDropDefinitions();   // at start-up, before drop definitions load (the model
//                                    // registration does it: the drop rows and unit rows name them)
//   ResolveDropVariablesIn([] { return MainInstallerPreload::Assets().get(); });
//
// Integer variables ("n" of a linear drop) go through the drop system's int-variable resolver;
// big-number variables through the one set here; `ResolveDropVariablesIn` points both at the
// global variable assets of an asset set ("globals/LocationIndex"). The builders are the UI's
// (ui/app/drops/builders). Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/numeric/BigDouble.h"
#include "platform/engine/assets/AssetReader.h"

namespace Velloran::Install {
class ScriptableAssetSet;
}

namespace Skerrow::Globals {
class GlobalVariableBigDouble;
}

namespace BWK::Hollowmere::ECS::Code::Rewards {

using BigDoubleVariableResolver = std::function<Skerrow::Globals::GlobalVariableBigDouble*(const std::string& name)>;

// "HardCurrencyDropDefinition", "LinearCurrencyDropDefinition", "LinearCurrencyDropBigDoubleDefinition",
// "BigDoubleVariableCurrencyDropDefinition", "ManualChestDropDefinition", "MegaKnightCardDropDefinition",
// "MegaKnightCollectionDropDefinition",
// "WoodChestZombieCardDropDefinition" (assets) and "ZombieCardDropDefinition" (inline).
void RegisterGameDropDefinitions();

void SetBigDoubleVariableResolver(BigDoubleVariableResolver resolver);
// Both resolvers look variables up by asset name in the set `assets` returns when a definition is
// read (none: no variable of any name).
void ResolveDropVariablesIn(std::function<Velloran::Install::ScriptableAssetSet*()> assets);
// The variable named by field `key`; an asset error when the resolver knows none of that name.
Skerrow::Globals::GlobalVariableBigDouble* ReadBigDoubleVariable(const hm::engine::AssetReader& reader,
                                                                 std::string_view key);
// A number or the storage text of a big number; `fallback` when the field is missing.
Skerrow::Numeric::BigDouble ReadBigDouble(const hm::engine::AssetReader& reader, std::string_view key,
                                          Skerrow::Numeric::BigDouble fallback);

}  // namespace BWK::Hollowmere::ECS::Code::Rewards

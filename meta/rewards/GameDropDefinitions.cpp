/*
 * Connects the game's drop definitions to the drop system: it registers the kinds by type name,
 * supplies the variable lookups and reads big-number fields. Registration and resolvers come
 * first; later the Read functions of the currency definitions call the field readers here, which
 * use the stored big-number resolver. Setting that resolver again replaces the earlier one, and
 * definitions already read keep the pointers they got.
 */
#include "meta/rewards/GameDropDefinitions.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "meta/economy/HardCurrencyDropDefinition.h"
#include "meta/rewards/CurrencyDropDefinitions.h"
#include "meta/rewards/ManualChestDropDefinition.h"
#include "meta/rewards/MegaKnightCardDropDefinition.h"
#include "meta/rewards/MegaKnightCollectionDropDefinition.h"
#include "meta/rewards/ZombieCardDropDefinitions.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::DropDefinitionTypes;

namespace {

// Held in a function so that it is built on first use, whatever the order of static
// initialisation; empty until SetBigDoubleVariableResolver runs.
BigDoubleVariableResolver& Resolver() {
    static BigDoubleVariableResolver resolver;
    return resolver;
}

}  // namespace

// Assets write these strings as their "type", so renaming one breaks the assets that use it.
// ZombieCardDropDefinition is inline because it implements IDropDefinition directly and is written
// inside other definitions.
void RegisterGameDropDefinitions() {
    DropDefinitionTypes::RegisterAsset<Currencies::HardCurrencyDropDefinition>("HardCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<LinearCurrencyDropDefinition>("LinearCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<LinearCurrencyDropBigDoubleDefinition>("LinearCurrencyDropBigDoubleDefinition");
    DropDefinitionTypes::RegisterAsset<BigDoubleVariableCurrencyDropDefinition>("BigDoubleVariableCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<ManualChestDropDefinition>("ManualChestDropDefinition");
    DropDefinitionTypes::RegisterAsset<MegaKnightCardDropDefinition>("MegaKnightCardDropDefinition");
    DropDefinitionTypes::RegisterAsset<MegaKnightCollectionDropDefinition>("MegaKnightCollectionDropDefinition");
    DropDefinitionTypes::RegisterAsset<WoodChestZombieCardDropDefinition>("WoodChestZombieCardDropDefinition");
    DropDefinitionTypes::RegisterInline<ZombieCardDropDefinition>("ZombieCardDropDefinition");
}

void SetBigDoubleVariableResolver(BigDoubleVariableResolver resolver) { Resolver() = std::move(resolver); }

void ResolveDropVariablesIn(std::function<Velloran::Install::ScriptableAssetSet*()> assets) {
    // The set owns the variables for the run; the definitions keep plain pointers to them.
    DropDefinitionTypes::SetIntVariableResolver([assets](const std::string& name) -> Skerrow::Globals::GlobalVariableInt* {
        // The getter is copied into the lambda and called at each lookup, so the set may be
        // created after this call; without a set the lookup gives null.
        Velloran::Install::ScriptableAssetSet* set = assets ? assets() : nullptr;
        auto asset = set ? set->TryLoad<Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>>(name) : nullptr;
        return asset ? &asset->Global() : nullptr;
    });
    SetBigDoubleVariableResolver([assets](const std::string& name) -> Skerrow::Globals::GlobalVariableBigDouble* {
        Velloran::Install::ScriptableAssetSet* set = assets ? assets() : nullptr;
        auto asset =
            set ? set->TryLoad<Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBigDouble>>(name) : nullptr;
        return asset ? &asset->Global() : nullptr;
    });
}

Skerrow::Globals::GlobalVariableBigDouble* ReadBigDoubleVariable(const hm::engine::AssetReader& reader,
                                                                 std::string_view key) {
    const std::string name = reader.String(key);
    Skerrow::Globals::GlobalVariableBigDouble* variable = Resolver() ? Resolver()(name) : nullptr;
    // An unset resolver and an unknown name end in the same asset error.
    if (variable == nullptr) reader.Fail(key, "no GlobalVariableBigDouble named '" + name + "'");
    return variable;
}

BigDouble ReadBigDouble(const hm::engine::AssetReader& reader, std::string_view key, BigDouble fallback) {
    if (!reader.Has(key)) return fallback;
    const nlohmann::json& value = reader.Json()[std::string(key)];
    reader.Skip(key);
    try {
        // A JSON number passes through double, so an integer beyond 2^53 may be rounded.
        if (value.is_number()) return BigDouble(value.get<double>());
        if (value.is_string()) return BigDouble::Parse(value.get<std::string>());
    } catch (const std::exception& error) {
        reader.Fail(key, error.what());
    }
    // Reached by a boolean, array or object. It stands outside the try so that its own error is
    // not caught there, and the function relies on Fail not returning.
    reader.Fail(key, "expected a number or the text of a big number (\"1.5E+20\")");
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards

/*
 * Registers the game's drop definition types by name and supplies the readers for their big-number
 * fields. Variables are found through a process-wide resolver, which has to be set before a
 * definition that names a variable is read. Both readers report bad data through the asset reader,
 * against the key concerned.
 */
#include "ui/app/drops/builders/GameDropDefinitions.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/drops/DropDefinitionTypes.h"
#include "ui/app/drops/builders/CurrencyDropDefinitions.h"
#include "ui/app/drops/builders/ManualChestDropDefinition.h"
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::DropDefinitionTypes;

namespace {

// A function-local static is built on first use, so the order in which source files initialise
// their globals does not matter.
BigDoubleVariableResolver& Resolver() {
    static BigDoubleVariableResolver resolver;
    return resolver;
}

}  // namespace

void RegisterGameDropDefinitions() {
    // The name is plain text, so renaming a C++ type leaves it unchanged.
    DropDefinitionTypes::RegisterAsset<HardCurrencyDropDefinition>("HardCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<LinearCurrencyDropDefinition>("LinearCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<LinearCurrencyDropBigDoubleDefinition>("LinearCurrencyDropBigDoubleDefinition");
    DropDefinitionTypes::RegisterAsset<BigDoubleVariableCurrencyDropDefinition>("BigDoubleVariableCurrencyDropDefinition");
    DropDefinitionTypes::RegisterAsset<ManualChestDropDefinition>("ManualChestDropDefinition");
    DropDefinitionTypes::RegisterAsset<MegaKnightCollectionDropDefinition>("MegaKnightCollectionDropDefinition");
}

void SetBigDoubleVariableResolver(BigDoubleVariableResolver resolver) { Resolver() = std::move(resolver); }

Skerrow::Globals::GlobalVariableBigDouble* ReadBigDoubleVariable(const hm::engine::AssetReader& reader,
                                                                 std::string_view key) {
    const std::string name = reader.String(key);
    // With no resolver set, every name counts as unknown and ends in the failure below.
    Skerrow::Globals::GlobalVariableBigDouble* variable = Resolver() ? Resolver()(name) : nullptr;
    if (variable == nullptr) reader.Fail(key, "no GlobalVariableBigDouble named '" + name + "'");
    return variable;
}

BigDouble ReadBigDouble(const hm::engine::AssetReader& reader, std::string_view key, BigDouble fallback) {
    // Only an absent key gives the fallback; a present but unusable value fails.
    if (!reader.Has(key)) return fallback;
    const nlohmann::json& value = reader.Json()[std::string(key)];
    reader.Skip(key);
    try {
        // A JSON number passes through double, which holds about 15 to 17 digits and ends near
        // 1.8E+308; larger or finer values need the text form.
        if (value.is_number()) return BigDouble(value.get<double>());
        if (value.is_string()) return BigDouble::Parse(value.get<std::string>());
    } catch (const std::exception& error) {
        // Turns a parse error into a failure that names the key.
        reader.Fail(key, error.what());
    }
    reader.Fail(key, "expected a number or the text of a big number (\"1.5E+20\")");
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders

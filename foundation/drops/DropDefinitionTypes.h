#pragma once
// The drop definition kinds that JSON can name, and the readers of definition fields.
//
//   DropDefinitionTypes::RegisterAsset<HardCurrencyDropDefinition>("HardCurrencyDropDefinition");
//   DropDefinitionTypes::RegisterInline<ZombieCardDropDefinition>("ZombieCardDropDefinition");
//
//   // inside some kind's Read(reader):
//   d->drop = DropDefinitionTypes::ReadInline(reader, "drop");   // {"type": "BagRandomDropDefinition", ...}
//   d->chest = DropDefinitionTypes::ReadAsset(reader, "chest");  // "drops/DailyChest"
//
// A kind provides `static std::shared_ptr<T> Read(const hm::engine::AssetReader&)`, reading its
// own fields (not "type"). Asset kinds derive from ScriptableDropDefinition and are documents of
// the asset kind "dropDefinition"; inline kinds are objects inside another document. Everything
// read is normalised (`OnValidate`). The kinds of this folder are always registered; layers above
// register theirs at start-up, before definitions load. Registering a name again for the same type
// does nothing; for another type it throws InvalidOperationException. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/drops/IDropDefinition.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "platform/engine/assets/AssetReader.h"

namespace Skerrow::Globals {
class GlobalVariableInt;
}

namespace Velloran::DropSystem {

class DropDefinitionTypes {
public:
    using InlineFactory = std::shared_ptr<IDropDefinition> (*)(const hm::engine::AssetReader&);
    using AssetFactory = std::shared_ptr<ScriptableDropDefinition> (*)(const hm::engine::AssetReader&);
    // The shared integer variable a selector names; null when there is none of that name.
    using IntVariableResolver = std::function<Skerrow::Globals::GlobalVariableInt*(const std::string& name)>;

    template <class T>
    static void RegisterInline(std::string typeName) {
        RegisterInlineFactory(
            std::move(typeName), typeid(T),
            [](const hm::engine::AssetReader& r) -> std::shared_ptr<IDropDefinition> { return T::Read(r); });
    }
    template <class T>
    static void RegisterAsset(std::string typeName) {
        static_assert(std::is_base_of_v<ScriptableDropDefinition, T>,
                      "asset kinds derive from ScriptableDropDefinition");
        RegisterAssetFactory(
            std::move(typeName), typeid(T),
            [](const hm::engine::AssetReader& r) -> std::shared_ptr<ScriptableDropDefinition> { return T::Read(r); });
    }

    // The inline definition in field `key` (an object with "type"); null for a missing field or null.
    static std::shared_ptr<IDropDefinition> ReadInline(const hm::engine::AssetReader& reader, std::string_view key);
    // The definition asset named by field `key`; null for a missing field or null.
    static std::shared_ptr<const ScriptableDropDefinition> ReadAsset(const hm::engine::AssetReader& reader,
                                                                     std::string_view key);
    // An array of asset names; null slots stay null; a missing field gives an empty list.
    static std::vector<std::shared_ptr<const ScriptableDropDefinition>> ReadAssets(
        const hm::engine::AssetReader& reader, std::string_view key);
    // The variable named by field `key`, through the resolver; an asset error when none answers.
    static Skerrow::Globals::GlobalVariableInt* ReadIntVariable(const hm::engine::AssetReader& reader,
                                                                std::string_view key);
    // A whole "dropDefinition" document (ScriptableDropDefinition::FromAsset).
    static std::shared_ptr<ScriptableDropDefinition> ReadAssetDocument(const hm::engine::AssetReader& reader);

    // The game sets it at start-up to its global-variable assets.
    static void SetIntVariableResolver(IntVariableResolver resolver);
    // Back to the kinds of this folder and no resolver.
    static void ResetForTests();

private:
    static void RegisterInlineFactory(std::string typeName, std::type_index type, InlineFactory factory);
    static void RegisterAssetFactory(std::string typeName, std::type_index type, AssetFactory factory);
};

}  // namespace Velloran::DropSystem

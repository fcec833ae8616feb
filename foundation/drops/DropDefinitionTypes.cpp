/*
 * Keeps one table of inline kinds and one of asset kinds, keyed by name, and turns the "type" text
 * of a JSON object into a call of that kind's factory. Registration and kind lookup reach the
 * tables through Kinds(), which registers the built-in kinds on first use; the resolver and the
 * reset go straight to State(). Definitions built by a factory pass through Normalised before they
 * are returned, while fields that name assets are loaded through the reader. All of it shares one
 * process-wide registry without a lock.
 */
#include "foundation/drops/DropDefinitionTypes.h"

#include <map>
#include <utility>

#include "foundation/drops/builders/BuiltInDropDefinitions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/assets/Assets.h"

namespace Velloran::DropSystem {
namespace {

template <class TFactory>
struct Kind {
    std::type_index type;
    TFactory factory;
};

struct Registry {
    std::map<std::string, Kind<DropDefinitionTypes::InlineFactory>, std::less<>> inlineKinds;
    std::map<std::string, Kind<DropDefinitionTypes::AssetFactory>, std::less<>> assetKinds;
    DropDefinitionTypes::IntVariableResolver resolver;
    bool builtInsRegistered = false;
};

Registry& State() {
    // Created on the first call, so a registration from another file's static initialiser already
    // finds it.
    static Registry registry;
    return registry;
}

// The kinds of this folder are there before anything asks.
Registry& Kinds() {
    Registry& registry = State();
    if (!registry.builtInsRegistered) {
        // Set before the call, because each registration comes back through Kinds(); with the flag
        // still false that would recurse without end.
        registry.builtInsRegistered = true;
        DropBuilders::RegisterBuiltInDropDefinitions();
    }
    return registry;
}

template <class TFactory>
void Add(std::map<std::string, Kind<TFactory>, std::less<>>& kinds, std::string typeName, std::type_index type,
         TFactory factory) {
    const auto it = kinds.find(typeName);
    if (it != kinds.end()) {
        // The first factory stays in the table even if the repeated call brings another one.
        if (it->second.type == type) return;
        throw hm::core::InvalidOperationException("Drop definition type '" + typeName +
                                                  "' is already registered for another type");
    }
    kinds.emplace(std::move(typeName), Kind<TFactory>{type, factory});
}

// True for a missing key and for an explicit null. Has comes first so that only a present key is
// indexed, and a null is skipped because the callers return without reading it.
bool IsNull(const hm::engine::AssetReader& reader, std::string_view key) {
    if (!reader.Has(key)) return true;
    if (!reader.Json()[std::string(key)].is_null()) return false;
    reader.Skip(key);
    return true;
}

template <class T>
std::shared_ptr<T> Normalised(std::shared_ptr<T> definition) {
    // Changes the definition in place, so a factory must not return null.
    definition->OnValidate();
    return definition;
}

}  // namespace

void DropDefinitionTypes::RegisterInlineFactory(std::string typeName, std::type_index type, InlineFactory factory) {
    Add(Kinds().inlineKinds, std::move(typeName), type, factory);
}

void DropDefinitionTypes::RegisterAssetFactory(std::string typeName, std::type_index type, AssetFactory factory) {
    Add(Kinds().assetKinds, std::move(typeName), type, factory);
}

std::shared_ptr<IDropDefinition> DropDefinitionTypes::ReadInline(const hm::engine::AssetReader& reader,
                                                                 std::string_view key) {
    if (IsNull(reader, key)) return nullptr;
    const hm::engine::AssetReader object = reader.Object(key);
    const std::string type = object.String("type");
    const auto& kinds = Kinds().inlineKinds;
    const auto it = kinds.find(type);
    if (it == kinds.end()) {
        // A name found in the other table gets its own message, which tells a misplaced kind from
        // a misspelt one. The code after this block relies on Fail not returning, since `it` is
        // then the end iterator.
        if (Kinds().assetKinds.contains(type))
            object.Fail("type", "'" + type +
                                    "' is a definition asset: refer to it by name through a CustomAssetDropDefinition");
        object.Fail("type", "unknown inline drop definition type '" + type + "'");
    }
    // A factory may call ReadInline for its own fields, so nested definitions are normalised
    // before the one that holds them.
    return Normalised(it->second.factory(object));
}

std::shared_ptr<const ScriptableDropDefinition> DropDefinitionTypes::ReadAsset(const hm::engine::AssetReader& reader,
                                                                               std::string_view key) {
    if (IsNull(reader, key)) return nullptr;
    return reader.Asset<ScriptableDropDefinition>(key);
}

std::vector<std::shared_ptr<const ScriptableDropDefinition>> DropDefinitionTypes::ReadAssets(
    const hm::engine::AssetReader& reader, std::string_view key) {
    std::vector<std::shared_ptr<const ScriptableDropDefinition>> result;
    if (IsNull(reader, key)) return result;
    const nlohmann::json& names = reader.Json()[std::string(key)];
    // The array is walked as raw JSON below, so the reader is told about the key here.
    reader.Skip(key);
    if (!names.is_array()) reader.Fail(key, "expected an array of asset names");
    // Checked before the loop, so even an empty array fails when the reader has no asset source.
    if (!reader.GetAssets()) reader.Fail(key, "asset references cannot be read here");
    for (size_t i = 0; i < names.size(); ++i) {
        // Errors name the slot: key "chests" with i = 2 gives "chests[2]".
        const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
        if (names[i].is_null()) {
            // Keeps positions aligned with the JSON: ["a", null, "b"] gives three entries, the
            // middle one null.
            result.push_back(nullptr);
            continue;
        }
        if (!names[i].is_string()) reader.Fail(field, "expected an asset name or null");
        try {
            result.push_back(reader.GetAssets()->Load<ScriptableDropDefinition>(names[i].get<std::string>()));
        } catch (const std::exception& error) {
            reader.Fail(field, std::string("cannot load the referenced asset: ") + error.what());
        }
    }
    return result;
}

Skerrow::Globals::GlobalVariableInt* DropDefinitionTypes::ReadIntVariable(const hm::engine::AssetReader& reader,
                                                                          std::string_view key) {
    const std::string name = reader.String(key);
    const IntVariableResolver& resolver = State().resolver;
    // Calling an empty std::function would throw bad_function_call, so having no resolver is
    // reported like an unknown name.
    Skerrow::Globals::GlobalVariableInt* variable = resolver ? resolver(name) : nullptr;
    if (variable == nullptr) reader.Fail(key, "no GlobalVariableInt named '" + name + "'");
    return variable;
}

std::shared_ptr<ScriptableDropDefinition> DropDefinitionTypes::ReadAssetDocument(
    const hm::engine::AssetReader& reader) {
    const std::string type = reader.String("type");
    const auto& kinds = Kinds().assetKinds;
    const auto it = kinds.find(type);
    if (it == kinds.end()) {
        if (Kinds().inlineKinds.contains(type))
            reader.Fail("type", "'" + type + "' is an inline drop definition: wrap it in a CompositeDropDefinition");
        reader.Fail("type", "unknown drop definition asset type '" + type + "'");
    }
    return Normalised(it->second.factory(reader));
}

void DropDefinitionTypes::SetIntVariableResolver(IntVariableResolver resolver) {
    State().resolver = std::move(resolver);
}

void DropDefinitionTypes::ResetForTests() {
    Registry& registry = State();
    registry.inlineKinds.clear();
    registry.assetKinds.clear();
    registry.resolver = nullptr;
    // The next Kinds() call registers the built-in kinds again; kinds of other layers stay gone
    // until they register anew.
    registry.builtInsRegistered = false;
}

}  // namespace Velloran::DropSystem

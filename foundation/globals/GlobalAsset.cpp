/*
 * Turns a JSON asset into a live global variable or event through a table of factories keyed by
 * type name. Loading reads the asset's type, finds the factory and hands it the same reader, from
 * which a variable's factory takes its default, key and auto-save flag. Defaults go through the
 * text form that also parses saved values, so a change to that form affects both. Registering,
 * checking and creating each put the built-in kinds in the table first, so no setup call is
 * needed.
 */
#include "foundation/globals/GlobalAsset.h"

#include <map>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"

namespace Skerrow::Globals {
namespace {

std::map<std::string, GlobalTypes::Factory>& Factories();

// The JSON default as the text the kind's form reads.
std::string DefaultText(const nlohmann::json& value) {
    // Passed on without JSON quotes, which the dump below would add.
    if (value.is_string()) return value.get<std::string>();
    // Lists and objects get an outer object: [1,2] becomes {"list":[1,2]}, and {"r":1} becomes
    // {"value":{"r":1}}.
    if (value.is_array()) return nlohmann::json{{"list", value}}.dump();
    if (value.is_object()) return nlohmann::json{{"value", value}}.dump();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

template <typename TVariable>
void RegisterVariable(const char* typeName) {
    GlobalTypes::Register(typeName, [](hm::engine::AssetReader& reader) -> std::shared_ptr<BaseGlobal> {
        using TData = std::decay_t<decltype(std::declval<TVariable&>().DefaultValue())>;
        // Value-initialised, so without a default in the asset numbers start at 0, bools at false
        // and lists empty.
        TData initial{};
        if (reader.Has("default")) {
            const nlohmann::json& json = reader.Json()["default"];
            reader.Skip("default");
            try {
                initial = VariableTextForm<TData>::Deserialize(DefaultText(json));
            } catch (const std::exception& e) {
                reader.Fail("default", e.what());
            }
        }
        // The key is appended to a common prefix to form the storage key, so auto-saved variables
        // with equal or omitted keys would share one stored entry.
        return std::make_shared<TVariable>(typename TVariable::Setup{.name = reader.AssetName(),
                                                                     .customKey = reader.String("key", ""),
                                                                     .defaultValue = std::move(initial),
                                                                     .autoSave = reader.Bool("autoSave", false)});
    });
}

template <typename TEvent>
void RegisterPlainEvent(const char* typeName) {
    GlobalTypes::Register(typeName, [](hm::engine::AssetReader& reader) -> std::shared_ptr<BaseGlobal> {
        return std::make_shared<TEvent>(reader.AssetName());
    });
}

std::map<std::string, GlobalTypes::Factory>& Factories() {
    // Built on first call, so registrations made during static initialisation find a constructed
    // map.
    static std::map<std::string, GlobalTypes::Factory> factories;
    return factories;
}

// Before the first registration or lookup; re-entered by its own registrations.
void RegisterBuiltIns() {
    static bool done = false;
    if (done) return;
    // Set before the registrations: each one calls back into this function and would otherwise
    // recurse without end.
    done = true;
    RegisterVariable<GlobalVariableBool>("GlobalVariableBool");
    RegisterVariable<GlobalVariableInt>("GlobalVariableInt");
    RegisterVariable<GlobalVariableFloat>("GlobalVariableFloat");
    RegisterVariable<GlobalVariableString>("GlobalVariableString");
    RegisterVariable<GlobalVariableBigDouble>("GlobalVariableBigDouble");
    RegisterVariable<GlobalVariableDateTime>("GlobalVariableDateTime");
    RegisterVariable<GlobalVariableListBool>("GlobalVariableListBool");
    RegisterVariable<GlobalVariableListInt>("GlobalVariableListInt");
    RegisterVariable<GlobalVariableListString>("GlobalVariableListString");
    RegisterVariable<GlobalVariableListFloat>("GlobalVariableListFloat");
    RegisterVariable<GlobalVariableListBigDouble>("GlobalVariableListBigDouble");
    RegisterVariable<GlobalVariableColor>("GlobalVariableColor");
    RegisterPlainEvent<GlobalEvent>("GlobalEvent");
    RegisterPlainEvent<GlobalEventInt>("GlobalEventInt");
    RegisterPlainEvent<GlobalEventBool>("GlobalEventBool");
    RegisterPlainEvent<GlobalEventFloat>("GlobalEventFloat");
    RegisterPlainEvent<GlobalEventString>("GlobalEventString");
    RegisterPlainEvent<GlobalEventBigDouble>("GlobalEventBigDouble");
}

}  // namespace

void GlobalTypes::Register(const std::string& typeName, Factory factory) {
    RegisterBuiltIns();
    // On a duplicate, emplace leaves the first factory in place. Built-ins go in first, so their
    // names cannot be taken over.
    if (!Factories().emplace(typeName, std::move(factory)).second)
        throw hm::core::InvalidOperationException("Global type '" + typeName + "' is registered already");
}

bool GlobalTypes::IsRegistered(const std::string& typeName) {
    RegisterBuiltIns();
    return Factories().count(typeName) != 0;
}

std::shared_ptr<BaseGlobal> GlobalTypes::Create(const std::string& typeName, hm::engine::AssetReader& reader) {
    RegisterBuiltIns();
    const auto it = Factories().find(typeName);
    // Fail must not return here, because the next line dereferences the iterator.
    if (it == Factories().end()) reader.Fail("type", "unknown global type '" + typeName + "'");
    return it->second(reader);
}

std::shared_ptr<GlobalAsset> GlobalAsset::FromAsset(hm::engine::AssetReader& reader) {
    auto asset = std::make_shared<GlobalAsset>();
    asset->typeName_ = reader.String("type");
    asset->global_ = GlobalTypes::Create(asset->typeName_, reader);
    return asset;
}

}  // namespace Skerrow::Globals

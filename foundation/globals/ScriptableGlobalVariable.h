#pragma once
// Global variables and events as scriptable assets, so module, table and scene assets can name
// the globals they share; one asset name is one object for the run.
//
//   assets/globals/Gems.json:
//   {"type": "GlobalVariableInt", "customKey": "9f86d081884c7d659a2feaa0c55ad015",
//    "defaultValue": 100, "autoSave": true}
//   assets/globals/Tick.json:  {"type": "GlobalEvent"}
//
//   gems_ = &ScriptableGlobalVariableInt::Read(reader, "gems");
//
// "defaultValue" is plain JSON (number, bool, string, an array for lists, {"r","g","b","a"} for a
// colour) read with the kind's text form. The asset is named after its file. Call
// `RegisterScriptableGlobalVariables()` once at start-up, before assets are loaded; each
// subsystem registers its own events with `RegisterScriptableGlobalEvent<T>("UnitKilledEvent")`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/ScriptableReferences.h"

namespace Skerrow::Globals {

// The JSON of a default value as the text the kind's form reads.
std::string DefaultValueText(const nlohmann::json& value);

// A global variable or event held by a scriptable asset.
template <class TGlobal>
class ScriptableGlobal final : public Velloran::Install::ScriptableAsset {
public:
    // Throws InvalidOperationException before the asset has read its fields.
    TGlobal& Global() const {
        if (!global_) throw hm::core::InvalidOperationException("Global asset '" + Name() + "' is not loaded yet");
        return *global_;
    }
    TGlobal& Variable() const { return Global(); }

    // The global a field of another asset names; a missing or null reference is an asset error.
    static TGlobal& Read(const hm::engine::AssetReader& reader, std::string_view key) {
        auto* asset = Velloran::Install::ReadReference<ScriptableGlobal>(reader, key);
        if (asset == nullptr) reader.Fail(key, "needs a global variable");
        return asset->Global();
    }

    void ReadFields(hm::engine::AssetReader& reader) override {
        if constexpr (std::is_base_of_v<IGlobalVariable, TGlobal>) {
            using TData = std::decay_t<decltype(std::declval<TGlobal&>().DefaultValue())>;
            typename TGlobal::Setup setup;
            setup.name = Name();
            setup.customKey = reader.String("customKey", "");
            if (reader.Has("defaultValue")) {
                reader.Skip("defaultValue");
                try {
                    setup.defaultValue = VariableTextForm<TData>::Deserialize(DefaultValueText(reader.Json()["defaultValue"]));
                } catch (const std::exception& e) {
                    reader.Fail("defaultValue", e.what());
                }
            }
            setup.autoSave = reader.Bool("autoSave", false);
            global_ = std::make_unique<TGlobal>(std::move(setup));
        } else if constexpr (std::is_constructible_v<TGlobal, std::string>) {
            global_ = std::make_unique<TGlobal>(Name());
        } else {
            // An event kind that names itself (the unit events).
            global_ = std::make_unique<TGlobal>();
        }
    }

private:
    std::unique_ptr<TGlobal> global_;
};

template <class TVariable>
using ScriptableGlobalVariable = ScriptableGlobal<TVariable>;
using ScriptableGlobalVariableString = ScriptableGlobal<GlobalVariableString>;
using ScriptableGlobalVariableInt = ScriptableGlobal<GlobalVariableInt>;
using ScriptableGlobalVariableBool = ScriptableGlobal<GlobalVariableBool>;
using ScriptableGlobalVariableFloat = ScriptableGlobal<GlobalVariableFloat>;
using ScriptableGlobalVariableBigDouble = ScriptableGlobal<GlobalVariableBigDouble>;

template <class TEvent>
void RegisterScriptableGlobalEvent(const std::string& typeName) {
    Velloran::Install::ModuleRegistry::Register<ScriptableGlobal<TEvent>>(typeName);
}

// Registers every variable kind ("GlobalVariableInt", "GlobalVariableListString", ...) and the
// plain event kinds ("GlobalEvent", "GlobalEventInt", ...).
void RegisterScriptableGlobalVariables();

}  // namespace Skerrow::Globals

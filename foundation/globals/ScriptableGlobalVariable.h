#pragma once
// A global variable as a scriptable asset, so module and table assets can name the variables
// they share:
//
//   assets/globals/AbVariant.json:
//   {"type": "GlobalVariableString", "customKey": "ab_variant", "defaultValue": "", "autoSave": true}
//
//   abVariant_ = &ScriptableGlobalVariableString::Read(reader, "abVariant");
//
// The variable is made when the asset reads its fields and is named after the asset. Call
// `RegisterScriptableGlobalVariables()` once at start-up, before assets are loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/ScriptableReader.h"

namespace Skerrow::Globals {

template <class TVariable>
class ScriptableGlobalVariable final : public Velloran::Install::ScriptableAsset {
public:
    // Throws InvalidOperationException before the asset has read its fields.
    TVariable& Variable() const {
        if (!variable_)
            throw hm::core::InvalidOperationException("Global variable asset '" + Name() + "' is not loaded yet");
        return *variable_;
    }

    // The variable a field of another asset names; a missing or null reference is an asset error.
    static TVariable& Read(const Velloran::Install::ScriptableReader& reader, std::string_view key) {
        auto* asset = reader.Reference<ScriptableGlobalVariable>(key);
        if (asset == nullptr) reader.Fail(key, "needs a global variable");
        return asset->Variable();
    }

    void ReadFields(Velloran::Install::ScriptableReader& reader) override {
        typename TVariable::Setup setup;
        setup.name = Name();
        setup.customKey = reader.String("customKey", "");
        setup.defaultValue = ReadDefault(reader);
        setup.autoSave = reader.Bool("autoSave", false);
        variable_ = std::make_unique<TVariable>(std::move(setup));
    }

private:
    static auto ReadDefault(Velloran::Install::ScriptableReader& reader) {
        if constexpr (std::is_same_v<TVariable, GlobalVariableString>)
            return reader.String("defaultValue", "");
        else if constexpr (std::is_same_v<TVariable, GlobalVariableInt>)
            return static_cast<std::int32_t>(reader.Int("defaultValue", 0));
        else
            return reader.Bool("defaultValue", false);
    }

    std::unique_ptr<TVariable> variable_;
};

using ScriptableGlobalVariableString = ScriptableGlobalVariable<GlobalVariableString>;
using ScriptableGlobalVariableInt = ScriptableGlobalVariable<GlobalVariableInt>;
using ScriptableGlobalVariableBool = ScriptableGlobalVariable<GlobalVariableBool>;

// Registers "GlobalVariableString", "GlobalVariableInt" and "GlobalVariableBool".
void RegisterScriptableGlobalVariables();

}  // namespace Skerrow::Globals

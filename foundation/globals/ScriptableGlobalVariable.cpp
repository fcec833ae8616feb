/*
 * Supplies what global assets need to load: a converter from a JSON default value to the text that
 * VariableTextForm reads, and the table linking type names to asset classes.
 * ScriptableGlobal::ReadFields passes the converter's result straight to Deserialize, so the two
 * must agree on the shape of the text.
 */
#include "foundation/globals/ScriptableGlobalVariable.h"

namespace Skerrow::Globals {

std::string DefaultValueText(const nlohmann::json& value) {
    // Returned without quotes, which dump would add and which would then become part of the value.
    if (value.is_string()) return value.get<std::string>();
    // List forms look for a "list" member, so [1,2] becomes {"list":[1,2]}.
    if (value.is_array()) return nlohmann::json{{"list", value}}.dump();
    // The colour form looks for a "value" member, so the channels object is wrapped in one.
    if (value.is_object()) return nlohmann::json{{"value", value}}.dump();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    // Numbers keep their JSON spelling, so 100 becomes "100"; a JSON null arrives here too and
    // becomes "null".
    return value.dump();
}

// The strings are the "type" values written in asset files, so renaming one stops existing assets
// from finding their class.
void RegisterScriptableGlobalVariables() {
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableBool>>("GlobalVariableBool");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableInt>>("GlobalVariableInt");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableFloat>>("GlobalVariableFloat");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableString>>("GlobalVariableString");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableBigDouble>>("GlobalVariableBigDouble");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableDateTime>>("GlobalVariableDateTime");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableListBool>>("GlobalVariableListBool");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableListInt>>("GlobalVariableListInt");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableListString>>("GlobalVariableListString");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableListFloat>>("GlobalVariableListFloat");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableListBigDouble>>("GlobalVariableListBigDouble");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableColor>>("GlobalVariableColor");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEvent>>("GlobalEvent");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEventInt>>("GlobalEventInt");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEventBool>>("GlobalEventBool");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEventFloat>>("GlobalEventFloat");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEventString>>("GlobalEventString");
    ModuleRegistry::Register<ScriptableGlobal<GlobalEventBigDouble>>("GlobalEventBigDouble");
}

}  // namespace Skerrow::Globals

/*
 * Fills a globals expression context from three asset arrays, one per variable kind, and registers
 * the asset type under its JSON name. Reading only stores the entries; the float context is built
 * at the first `Context()` call, so a duplicate name fails then.
 */
#include "data/global_expressions/ScriptableGlobalsExpressionContext.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableReferences.h"

namespace Code {

namespace {

template <class TEntry, class TVariable>
std::vector<TEntry> ReadEntries(const hm::engine::AssetReader& reader, std::string_view key) {
    std::vector<TEntry> entries;
    // Each entry keeps the address of the global, not its value, so the global must outlive the
    // entry.
    for (const hm::engine::AssetReader& entry : reader.Objects(key))
        entries.push_back({entry.String("name"), &Skerrow::Globals::ScriptableGlobal<TVariable>::Read(entry, "value")});
    return entries;
}

}  // namespace

void ScriptableGlobalsExpressionContext::ReadFields(hm::engine::AssetReader& reader) {
    using namespace Skerrow::Globals;
    context_->booleans = ReadEntries<GlobalsExpressionContext::BoolEntry, GlobalVariableBool>(reader, "booleans");
    context_->integers = ReadEntries<GlobalsExpressionContext::IntEntry, GlobalVariableInt>(reader, "integers");
    context_->floats = ReadEntries<GlobalsExpressionContext::FloatEntry, GlobalVariableFloat>(reader, "floats");
    // Drops a float context built from earlier entries; without this, new compiles would still see
    // the old variables.
    context_->OnValidate();
}

void RegisterScriptableExpressionContexts() {
    Velloran::Install::ModuleRegistry::Register<ScriptableGlobalsExpressionContext>("GlobalsExpressionContext");
}

}  // namespace Code

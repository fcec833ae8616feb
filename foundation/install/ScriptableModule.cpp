/*
 * Supplies the shared empty dependency list and reads the one setting common to modules before
 * `ReadSettings` reads the rest.
 */
#include "foundation/install/ScriptableModule.h"

#include "foundation/install/ScriptableReferences.h"

namespace Velloran::Install {

const std::vector<ScriptableModule*> ScriptableModule::EmptyDependencies;

void ScriptableModule::ReadFields(hm::engine::AssetReader& reader) {
    waitForInitialization_ = reader.Bool("waitForInitialization", true);
    ReadSettings(reader);
}

// The default suits modules without settings of their own.
void ScriptableModule::ReadSettings(hm::engine::AssetReader&) {}

}  // namespace Velloran::Install

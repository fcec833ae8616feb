#include "foundation/install/ScriptableModule.h"

#include "foundation/install/ScriptableReader.h"

namespace Velloran::Install {

const std::vector<ScriptableModule*> ScriptableModule::EmptyDependencies;

void ScriptableModule::ReadFields(ScriptableReader& reader) {
    waitForInitialization_ = reader.Bool("waitForInitialization", true);
    ReadSettings(reader);
}

void ScriptableModule::ReadSettings(ScriptableReader&) {}

}  // namespace Velloran::Install

/*
 * Reads the root's initialization mode and module list from its asset, and gives the modules in
 * running order. Reading stops at the first bad value, so a root that was read without an error
 * holds no null module.
 */
#include "foundation/install/ScriptableCompositionRoot.h"

#include <algorithm>

#include "foundation/install/ScriptableModule.h"
#include "foundation/install/ScriptableReferences.h"

namespace Velloran::Install {

// Sorts a copy, so `Modules()` keeps the listed order. Modules A, B, C with orders 0, -100, 0 come
// out as B, A, C. Each pointer is dereferenced, so a root built in code must not hold null either.
std::vector<ScriptableModule*> ScriptableCompositionRoot::OrderedModules() const {
    std::vector<ScriptableModule*> ordered = modules_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ScriptableModule* a, const ScriptableModule* b) { return a->Order() < b->Order(); });
    return ordered;
}

void ScriptableCompositionRoot::ReadFields(hm::engine::AssetReader& reader) {
    // A missing field means "Parallel"; the comparison is case-sensitive, so "parallel" is an
    // error.
    const std::string mode = reader.String("initializationMode", "Parallel");
    if (mode == "Parallel") {
        initializationMode_ = InitializationMode::Parallel;
    } else if (mode == "Sequenced") {
        initializationMode_ = InitializationMode::Sequenced;
    } else {
        reader.Fail("initializationMode", "expected \"Parallel\" or \"Sequenced\", not \"" + mode + "\"");
    }
    modules_ = ReadReferences<ScriptableModule>(reader, "modules");
    for (size_t i = 0; i < modules_.size(); ++i)
        if (modules_[i] == nullptr) reader.Fail("modules[" + std::to_string(i) + "]", "a module must be named here");
}

}  // namespace Velloran::Install

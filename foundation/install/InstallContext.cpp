/*
 * Installs modules depth first and synchronously. If A needs B and C, and B needs C, the completed
 * order is C, B, A.
 */
#include "foundation/install/InstallContext.h"

#include <algorithm>

#include "foundation/install/ScriptableModule.h"
#include "platform/core/Exceptions.h"

namespace Velloran::Install {
namespace {

bool Holds(const std::vector<ScriptableModule*>& list, const ScriptableModule* module) {
    return std::find(list.begin(), list.end(), module) != list.end();
}

}  // namespace

bool InstallContext::IsInstalled(const ScriptableModule* module) const { return Holds(installedModules_, module); }

void InstallContext::WaitForInstallOf(ScriptableModule* module) {
    if (module == nullptr) throw hm::core::ArgumentNullException("module");
    // Tested before the started list, because a module on the current chain is in both and would
    // otherwise return quietly instead of reporting the cycle.
    if (Holds(pendingModules_, module))
        throw hm::core::InvalidOperationException("Module circular dependency found for " + module->Name());
    if (Holds(installingModules_, module)) return;

    installingModules_.push_back(module);
    pendingModules_.push_back(module);
    // The destructor also takes the module off the chain when an install throws; left there, it
    // would make a later request look like a cycle.
    struct Unwind {
        std::vector<ScriptableModule*>& pending;
        ScriptableModule* module;
        ~Unwind() { std::erase(pending, module); }
    } unwind{pendingModules_, module};

    for (ScriptableModule* dependency : module->Dependencies()) WaitForInstallOf(dependency);
    module->Install(*this);
    installedModules_.push_back(module);
}

}  // namespace Velloran::Install

#pragma once
// The install pass: which modules were started, which are on the current dependency chain (to find
// cycles) and which completed, in completion order. Modules receive it in `Install` and may call
// `WaitForInstallOf` for a module they need installed first.

#include <vector>

namespace Velloran::Install {

class ScriptableModule;

class InstallContext {
public:
    // Installs `module` after its dependencies, unless its install was already started (it is
    // then installed, or failed and is never retried). Throws InvalidOperationException
    // "Module circular dependency found for <name>" when the module is already on the chain,
    // ArgumentNullException for a null module, and whatever a module's Install throws; the chain
    // is unwound either way.
    void WaitForInstallOf(ScriptableModule* module);

    // Modules whose install completed, dependencies first.
    const std::vector<ScriptableModule*>& InstalledModules() const { return installedModules_; }
    bool IsInstalled(const ScriptableModule* module) const;

private:
    std::vector<ScriptableModule*> installingModules_;
    std::vector<ScriptableModule*> pendingModules_;
    std::vector<ScriptableModule*> installedModules_;
};

}  // namespace Velloran::Install

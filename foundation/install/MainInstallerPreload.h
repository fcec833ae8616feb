#pragma once
// Loads the composition root ahead of the installer.
//
//   MainInstallerPreload::SetAssetSource(FolderAssetSource(assetsDir));   // or the engine's assets
//   co_await MainInstallerPreload::LoadCompositionRootAsync();
//   co_await MainInstaller::Instance().InitializationTask();
//
// The root is the scriptable asset "CompositionRoot" of the asset source; `CompositionRoot()` is
// null until a load found one (a missing asset, or one that is not a ScriptableCompositionRoot,
// leaves it null). A malformed root or module asset throws ScriptableAssetException. Main thread only.

#include <memory>

#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/install/ScriptableCompositionRoot.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {

class MainInstallerPreload {
public:
    static constexpr const char* COMPOSITION_ROOT_PATH = "CompositionRoot";

    // Where assets are read from; without one, the running engine's assets (else nothing is found).
    static void SetAssetSource(ScriptableAssetSource source);

    static hm::tasks::Task<> LoadCompositionRootAsync();
    static std::shared_ptr<ScriptableCompositionRoot> LoadCompositionRoot();
    static std::shared_ptr<ScriptableCompositionRoot> CompositionRoot();
    // The asset set the root was loaded from (modules, models, globals, systems): scene
    // installers find their systems in it. Null until a load.
    static std::shared_ptr<ScriptableAssetSet> Assets();

    // Puts a root built in code (or elsewhere) in place; for tests and tools.
    static void SetCompositionRoot(std::shared_ptr<ScriptableCompositionRoot> root);
    // Test teardown: no root, no source.
    static void ResetForTests();
};

}  // namespace Velloran::Install

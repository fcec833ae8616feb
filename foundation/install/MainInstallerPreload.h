#pragma once
// Loads the composition root ahead of the installer, and holds the run's scriptable assets.
//
//   MainInstallerPreload::SetAssets(&assets);   // or, left unset, the running engine's assets
//   co_await MainInstallerPreload::LoadCompositionRootAsync();
//   co_await MainInstaller::Instance().InitializationTask();
//
// The root is the scriptable asset "CompositionRoot"; `CompositionRoot()` is null until a load
// found one (a missing asset, or one that is not a ScriptableCompositionRoot, leaves it null). A
// malformed root or module asset throws hm::engine::AssetException. Every scriptable asset of the
// run comes from one set (`AssetSet()`), so the root's modules, the global variables they name and
// any asset the start-up loads by name are the same objects; the set is made at its first use
// and replaced when the asset source changes. Main thread only.

#include <memory>

#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/install/ScriptableCompositionRoot.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {

class MainInstallerPreload {
public:
    static constexpr const char* COMPOSITION_ROOT_PATH = "CompositionRoot";

    // Where the documents come from (must outlive their use); null: the running engine's assets.
    // Starts a new asset set.
    static void SetAssets(hm::engine::Assets* assets);
    // The run's scriptable assets. Throws InvalidOperationException when no assets were set and
    // no engine runs.
    static ScriptableAssetSet& AssetSet();
    // The same set as a shared owner (modules, models, globals, systems: scene installers find
    // their systems in it and hold it while they run); null when no assets were set and no
    // engine runs.
    static std::shared_ptr<ScriptableAssetSet> Assets();

    static hm::tasks::Task<> LoadCompositionRootAsync();
    static std::shared_ptr<ScriptableCompositionRoot> LoadCompositionRoot();
    static std::shared_ptr<ScriptableCompositionRoot> CompositionRoot();

    // Puts a root built in code (or elsewhere) in place; for tests and tools.
    static void SetCompositionRoot(std::shared_ptr<ScriptableCompositionRoot> root);
    // Test teardown: no root, no assets.
    static void ResetForTests();
};

}  // namespace Velloran::Install

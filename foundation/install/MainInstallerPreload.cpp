/*
 * Keeps one process-wide state: the asset source, the asset set built over it and the composition
 * root last loaded or put in place. Access to the set goes through `FindAssetSet`, which picks the
 * source, drops a set made over a different one and builds a new one when needed. The load
 * functions then store their result for `CompositionRoot()` to hand out.
 */
#include "foundation/install/MainInstallerPreload.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace Velloran::Install {
namespace {

// `assets` is not owned, and null means "use the running engine's". `root` has a lifetime of its
// own: a loaded root shares ownership of the set it came from, so it stays valid after `set` is
// replaced.
struct PreloadState {
    hm::engine::Assets* assets = nullptr;
    std::shared_ptr<ScriptableAssetSet> set;
    std::shared_ptr<ScriptableCompositionRoot> root;
};

PreloadState& State() {
    static PreloadState state;
    return state;
}

// The run's set; null when there are no assets to read.
ScriptableAssetSet* FindAssetSet() {
    PreloadState& state = State();
    hm::engine::Assets* assets = state.assets;
    if (assets == nullptr)
        if (hm::engine::Engine* engine = hm::engine::Engine::Current()) assets = &engine->GetAssets();
    // A set over the engine's assets goes with that engine.
    if (state.set && &state.set->Documents() != assets) state.set.reset();
    // With no source the set stays null, and the next call tries again, so an engine started later
    // is picked up.
    if (!state.set && assets != nullptr) state.set = ScriptableAssetSet::Create(*assets);
    return state.set.get();
}

}  // namespace

void MainInstallerPreload::SetAssets(hm::engine::Assets* assets) {
    PreloadState& state = State();
    // Only the set is dropped. The current root stays until the next load or `SetCompositionRoot`.
    state.assets = assets;
    state.set.reset();
}

ScriptableAssetSet& MainInstallerPreload::AssetSet() {
    ScriptableAssetSet* set = FindAssetSet();
    if (set == nullptr) throw hm::core::InvalidOperationException("[Install] No assets to load scriptable assets from");
    return *set;
}

std::shared_ptr<ScriptableAssetSet> MainInstallerPreload::Assets() {
    // Called for its effect: it refreshes the stored set before the shared pointer is copied out.
    FindAssetSet();
    return State().set;
}

std::shared_ptr<ScriptableCompositionRoot> MainInstallerPreload::LoadCompositionRoot() {
    PreloadState& state = State();
    ScriptableAssetSet* set = FindAssetSet();
    // A load that finds nothing replaces an earlier root with null, while a load that throws
    // leaves the earlier root in place.
    state.root = set ? set->TryLoad<ScriptableCompositionRoot>(COMPOSITION_ROOT_PATH) : nullptr;
    return state.root;
}

hm::tasks::Task<> MainInstallerPreload::LoadCompositionRootAsync() {
    // The documents are local files: the load completes within the call.
    LoadCompositionRoot();
    // Makes the function a coroutine, so an exception from the load goes to the task's promise.
    co_return;
}

std::shared_ptr<ScriptableCompositionRoot> MainInstallerPreload::CompositionRoot() { return State().root; }

void MainInstallerPreload::SetCompositionRoot(std::shared_ptr<ScriptableCompositionRoot> root) {
    State().root = std::move(root);
}

void MainInstallerPreload::ResetForTests() { State() = PreloadState{}; }

}  // namespace Velloran::Install

#include "foundation/install/MainInstallerPreload.h"

#include "platform/engine/Engine.h"

namespace Velloran::Install {
namespace {

struct PreloadState {
    ScriptableAssetSource source;
    std::shared_ptr<ScriptableAssetSet> assets;
    std::shared_ptr<ScriptableCompositionRoot> root;
};

PreloadState& State() {
    static PreloadState state;
    return state;
}

}  // namespace

void MainInstallerPreload::SetAssetSource(ScriptableAssetSource source) { State().source = std::move(source); }

std::shared_ptr<ScriptableCompositionRoot> MainInstallerPreload::LoadCompositionRoot() {
    PreloadState& state = State();
    ScriptableAssetSource source = state.source;
    if (!source)
        if (hm::engine::Engine* engine = hm::engine::Engine::Current()) source = EngineAssetSource(engine->GetAssets());
    state.assets = ScriptableAssetSet::Create(std::move(source));
    state.root = state.assets->TryLoad<ScriptableCompositionRoot>(COMPOSITION_ROOT_PATH);
    return state.root;
}

hm::tasks::Task<> MainInstallerPreload::LoadCompositionRootAsync() {
    // The documents are local files: the load completes within the call.
    LoadCompositionRoot();
    co_return;
}

std::shared_ptr<ScriptableCompositionRoot> MainInstallerPreload::CompositionRoot() { return State().root; }

std::shared_ptr<ScriptableAssetSet> MainInstallerPreload::Assets() { return State().assets; }

void MainInstallerPreload::SetCompositionRoot(std::shared_ptr<ScriptableCompositionRoot> root) {
    State().root = std::move(root);
}

void MainInstallerPreload::ResetForTests() { State() = PreloadState{}; }

}  // namespace Velloran::Install

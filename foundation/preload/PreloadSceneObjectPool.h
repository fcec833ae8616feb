#pragma once
// Fills the object pools during start-up with a number of copies of each listed template, so the
// first battle takes its units, bullets and effects from warm pools.
//
//   {"type": "PreloadSceneObjectPool", "maxPerFrame": 20,
//    "preloadEntries": [{"prefab": "templates/Zombie", "count": 50}], "order": 100}
//
// Initialize waits one frame, then for each entry takes `count` copies from the pools (at
// (999, 999, 999), no parent) and gives them all back deactivated, so the pool ends with at least
// `count` idle copies. It waits for the next frame after more than `maxPerFrame` copies (so at
// most maxPerFrame + 1 a frame) or more than 50 ms of real time, and once between taking and giving
// back each entry. Templates are engine assets named by "prefab" (a null one is the pool's
// argument error); they are loaded when the initialization runs. Needs the engine.

#include <memory>
#include <string>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace Brindlewick::Modules::PreloadUI {

class PreloadSceneObjectPool : public Velloran::Install::ScriptableModule {
public:
    static constexpr long long kFrameBudgetMs = 50;  // real milliseconds of copying per frame
    static constexpr int kDefaultMaxPerFrame = 20;

    struct PreloadEntry {
        std::shared_ptr<const hm::engine::SceneTemplate> prefab;  // set in code, or loaded by name
        std::string prefabName;                                   // engine asset name; empty in code
        int count = 0;
    };

    PreloadSceneObjectPool() = default;
    PreloadSceneObjectPool(int maxPerFrame, std::vector<PreloadEntry> entries)
        : maxPerFrame_(maxPerFrame), preloadEntries_(std::move(entries)) {}

    int MaxPerFrame() const { return maxPerFrame_; }
    const std::vector<PreloadEntry>& PreloadEntries() const { return preloadEntries_; }

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return order_; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    int maxPerFrame_ = kDefaultMaxPerFrame;
    std::vector<PreloadEntry> preloadEntries_;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_;
    int order_ = Velloran::Install::ModuleOrder::LowPriority;
};

}  // namespace Brindlewick::Modules::PreloadUI

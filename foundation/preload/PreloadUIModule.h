#pragma once
// Loads a list of view templates into the widget toolkit's view loader during start-up, a few
// each frame, so the first screens do not stall on them.
//
//   {"type": "PreloadUIModule", "views": ["MainMenuView", "AlertView"], "order": -1000,
//    "dependencies": [], "waitForInitialization": false}
//
// Initialize loads the views in order and waits for the next frame whenever 6 ms of real time have
// passed in the current one; then it logs "[UI PRELOAD] All preloaded in <ms>ms (<frames> frames)".
// The view loader is the toolkit's template library: the UI module that owns the game's library
// calls `SetTemplateLibrary` (or `SetViewLoader` for another loader) in its Install, since every
// Install runs before any Initialize. With views listed and no loader, Initialize fails; a
// missing or malformed template fails it too.

#include <functional>
#include <string>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"

namespace hm::ui {
class TemplateLibrary;
}

namespace Brindlewick::Modules::PreloadUI {

class PreloadUIModule : public Velloran::Install::ScriptableModule {
public:
    static constexpr long long kFrameBudgetMs = 6;  // real milliseconds of loading per frame

    // Makes the toolkit load (and cache) the named view template.
    using ViewLoader = std::function<void(const std::string& viewName)>;

    PreloadUIModule() = default;
    explicit PreloadUIModule(std::vector<std::string> views) : views_(std::move(views)) {}

    void SetViewLoader(ViewLoader loader) { viewLoader_ = std::move(loader); }
    // Loads into `library` (parsed and cached there); the library must outlive the initialization.
    void SetTemplateLibrary(hm::ui::TemplateLibrary& library);
    const std::vector<std::string>& Views() const { return views_; }

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return order_; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::vector<std::string> views_;
    ViewLoader viewLoader_;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_;
    int order_ = Velloran::Install::ModuleOrder::LongBackgroundTask;
};

}  // namespace Brindlewick::Modules::PreloadUI

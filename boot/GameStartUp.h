#pragma once
// Everything the app does before the boot scene runs, and the boot scene itself.
//
//   GameRuntime runtime(engine, dataDir);
//   GameStartUp startUp({.engine = &engine, .ui = &runtime.Ui(), .gamesService = &runtime.GamesService(),
//                        .dataDirectory = dataDir, .assetsDirectory = HM_ASSETS_DIR, .appVersion = HM_VERSION});
//   startUp.LoadBootScene();                 // scenes/Boot; its BootLoader does the rest
//   while (...) engine.RunFrame();
//
// Construction registers the module, asset and scene component types of every layer, points the
// run's scriptable assets (MainInstallerPreload) at the assets folder, configures the local
// in-app store over <data directory>/store_purchases.json, loads the localization table
// (tables/Localization, the one the notification texts read too), registers the view layer's
// localization hook, points the drop selectors' variables and the scenes' global components at
// the global-variable assets, registers the boot's components, and gives the publisher layer its
// load-time hooks and native side (`PublisherHost`, which records the kit's events in the
// analytics file once that is open), and the debug console's commands their start-up step
// (DebugConsoleCommands.h). It throws when a table or view asset it needs is broken.
// The composition root's view preloaders get the start-up's view templates once the root has
// loaded. The local outside services come up once the saved
// game has loaded (`OutsideServices()` is null before). On a UI panel above the root one it puts
// the store's purchase dialog and the overlay of the dummy adverts
// (`DummyAdvertisingProvider::SetScreenOverlay`), which the local ad network (`PlatformAdNetwork`)
// shows its adverts on too. Destruction answers an open purchase question
// with Cancel, then ends the run's installer and services and takes back the localization it
// set; make it before the engine and the runtime go. One at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "data/localization/LocalizationDataTable.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalInAppStore.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/core/Signal.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "publisher/core/PublisherHost.h"
#include "services/outside/LocalOutsideServices.h"
#include "ui/app/DummyAdvertOverlay.h"
#include "ui/app/PurchaseConfirmDialog.h"

namespace BWK::Hollowmere::Scripts::Legacy {

class BootLoader;

// The module and asset types of every layer, registered once before the composition root loads.
void RegisterStartUpTypes();

class GameStartUp {
public:
    static constexpr const char* kBootScene = "Boot";
    static constexpr const char* kLocalizationTable = "tables/Localization";

    struct Setup {
        hm::engine::Engine* engine = nullptr;  // not owned
        hm::ui::UiRuntime* ui = nullptr;       // not owned
        hm::sdk::IGamesService* gamesService = nullptr;  // not owned; the back-end login signs in through it
        std::filesystem::path dataDirectory{};
        std::filesystem::path assetsDirectory{};
        std::string appVersion{};
    };

    explicit GameStartUp(Setup setup);
    ~GameStartUp();
    GameStartUp(const GameStartUp&) = delete;
    GameStartUp& operator=(const GameStartUp&) = delete;

    void LoadBootScene();
    Brindlewick::Modules::LocalOutsideServices* OutsideServices() { return outside_.get(); }
    // The boot component of the boot scene; null before the scene made it and once it is gone.
    BootLoader* Boot() const { return boot_.Get(); }
    const BWK::Foundation::Scripts::Styles::LocalizationDataTable& LocalizationTable() const {
        return localization_->Table();
    }

private:
    using LocalizationTableAsset =
        Skerrow::TabrelEditorV2::TabrelTableAsset<BWK::Foundation::Scripts::Styles::LocalizationDataTable>;

    void HandViewsToPreloaders();
    void WireSupportDesk(hm::ui::ViewPanel& overlays);

    Setup setup_;
    std::unique_ptr<hm::engine::Assets> gameAssets_;  // when the engine reads another folder
    hm::ui::TemplateLibrary views_;
    std::unique_ptr<BWK::Hollowmere::UI::Code::Widgets::PurchaseConfirmDialog> confirmDialog_;
    hm::core::Connection deskClosed_;  // quits once the desk closes after the data was erased
    std::unique_ptr<BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay> advertOverlay_;
    std::unique_ptr<hm::sdk::LocalAdNetwork> adNetwork_;
    std::unique_ptr<Quenmark::PublisherHost> publisher_;
    hm::ui::ViewTemplatePtr errorView_;
    std::shared_ptr<LocalizationTableAsset> localization_;  // keeps the run's asset set alive
    hm::engine::Ref<BootLoader> boot_;
    std::unique_ptr<hm::sdk::LocalInAppStore> store_;
    std::unique_ptr<Brindlewick::Modules::LocalOutsideServices> outside_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

#pragma once
// Everything the app does before the boot scene runs, and the boot scene itself.
//
//   GameRuntime runtime(engine, dataDir);
//   GameStartUp startUp({.engine = &engine, .ui = &runtime.Ui(), .dataDirectory = dataDir,
//                        .assetsDirectory = HM_ASSETS_DIR, .appVersion = HM_VERSION});
//   startUp.LoadBootScene();                 // scenes/Boot; its BootLoader does the rest
//   while (...) engine.RunFrame();
//
// Construction registers the module and asset types of every layer, points the composition
// root's loader at the assets folder, configures the local in-app store over
// <data directory>/store_purchases.json, loads the localization table (tables/Localization),
// registers the view layer's localization hook and the boot's components, and gives the publisher
// layer its load-time hooks and native side (`PublisherHost`, which records the kit's events
// in the analytics file once that is open). It throws when a
// table or view asset it needs is broken. The local outside services come up once the saved
// game has loaded (`OutsideServices()` is null before). On a UI panel above the root one it puts
// the store's purchase dialog and the overlay of the dummy adverts
// (`DummyAdvertisingProvider::SetScreenOverlay`). Destruction answers an open purchase question
// with Cancel, then ends the run's installer and services and takes back the localization it
// set; make it before the engine and the runtime go. One at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "data/localization/LocalizationDataTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/sdk/LocalInAppStore.h"
#include "platform/ui/core/UiRuntime.h"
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
    static constexpr const char* kLocalizationTable = "Localization";  // assets/tables/<name>.json

    struct Setup {
        hm::engine::Engine* engine = nullptr;  // not owned
        hm::ui::UiRuntime* ui = nullptr;       // not owned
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
    const BWK::Foundation::Scripts::Styles::LocalizationDataTable& LocalizationTable() const { return *localization_; }

private:
    Setup setup_;
    hm::ui::TemplateLibrary views_;
    std::unique_ptr<BWK::Hollowmere::UI::Code::Widgets::PurchaseConfirmDialog> confirmDialog_;
    std::unique_ptr<BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay> advertOverlay_;
    std::unique_ptr<Quenmark::PublisherHost> publisher_;
    hm::ui::ViewTemplatePtr errorView_;
    std::unique_ptr<BWK::Foundation::Scripts::Styles::LocalizationDataTable> localization_;
    hm::engine::Ref<BootLoader> boot_;
    std::unique_ptr<hm::sdk::LocalInAppStore> store_;
    std::unique_ptr<Brindlewick::Modules::LocalOutsideServices> outside_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

#include "boot/GameStartUp.h"


#include "boot/BootLoader.h"
#include "boot/FadingGroup.h"
#include "boot/PreloaderErrorText.h"
#include "boot/TemporaryCityLoader.h"
#include "boot/TemporaryMainMenu.h"
#include "foundation/FoundationComponents.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/FoundationModules.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/styles/TMPTimeTextStyle.h"
#include "meta/models/MetaModels.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/text/Localization.h"
#include "publisher/SDK.h"
#include "publisher/core/native/NativeAlertDialog.h"
#include "services/ServiceModules.h"
#include "services/advertising/AdvertisingModules.h"
#include "services/advertising/providers/DummyAdvertisingProvider.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "services/purchasing/PurchasingModules.h"
#include "ui/app/drops/DropScreenTypes.h"
#include "ui/menu/consent/ConsentWidget.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using BWK::Foundation::Scripts::Styles::BindingsLocalizationProvider;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;

}  // namespace

void RegisterStartUpTypes() {
    Velloran::Install::RegisterFoundationModules();
    Skerrow::Globals::RegisterScriptableGlobalVariables();
    Brindlewick::Modules::RegisterServiceModules();
    Brindlewick::Modules::Advertising::RegisterAdvertisingModules();
    Brindlewick::Modules::Purchasing::RegisterPurchasingModules();
    Velloran::DropSystem::Module::RegisterDropSystemModules();
    BWK::Hollowmere::ECS::Code::Models::RegisterMetaModels();
    BWK::Hollowmere::UI::Code::RegisterDropScreenTypes();
}

GameStartUp::GameStartUp(Setup setup)
    : setup_(std::move(setup)),
      views_(hm::ui::TemplateLibrary::FromFolder(setup_.assetsDirectory / "views")) {
    if (!setup_.engine || !setup_.ui) throw hm::core::ArgumentNullException(!setup_.engine ? "engine" : "ui");
    errorView_ = views_.Get(PreloaderErrorText::kTemplateName);
    localization_ = Skerrow::TabrelEditorV2::LoadTabrelTable<LocalizationDataTable>(
        setup_.assetsDirectory / "tables" / (std::string(kLocalizationTable) + ".json"),
        Skerrow::TabrelEditorV2::NoTabrelReferences());
    BindingsLocalizationProvider::Setup();
    RegisterStartUpTypes();
    Velloran::Install::MainInstallerPreload::SetAssetSource(Velloran::Install::FolderAssetSource(setup_.assetsDirectory));
    // Drop definitions name the global variables they read ("n": "globals/LocationIndex").
    BWK::Hollowmere::ECS::Code::Rewards::ResolveDropVariablesIn(
        [] { return Velloran::Install::MainInstallerPreload::Assets().get(); });
    namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;
    hm::ui::ViewPanel& overlays = setup_.ui->AddPanel();
    confirmDialog_ = std::make_unique<Widgets::PurchaseConfirmDialog>(
        overlays, views_.Get(Widgets::PurchaseConfirmDialog::kTemplateName));
    advertOverlay_ = std::make_unique<Widgets::DummyAdvertOverlay>(*setup_.ui, overlays,
                                                                  views_.Get(Widgets::DummyAdvertOverlay::kTemplateName));
    publisher_ = std::make_unique<Quenmark::PublisherHost>(
        Quenmark::PublisherHost::Setup{.engine = setup_.engine,
                                       .alertPanel = &overlays,
                                       .alertView = views_.Get(Quenmark::NativeAlertDialog::kTemplateName),
                                       .dataDirectory = setup_.dataDirectory,
                                       .appVersion = setup_.appVersion});
    store_ = std::make_unique<hm::sdk::LocalInAppStore>(setup_.dataDirectory / "store_purchases.json", *confirmDialog_);
    Brindlewick::Modules::Purchasing::PlatformInAppStore::Configure(store_.get());

    hm::engine::ComponentRegistry& components = setup_.engine->Components();
    components.Register<FadingGroup>("FadingGroup");
    BWK::Foundation::RegisterFoundationComponents(components);
    // Only a stopped boot makes one; its panel lies above every other.
    components.Register(PreloaderErrorText::kTypeName,
                        [this] { return std::make_unique<PreloaderErrorText>(setup_.ui->AddPanel(), errorView_); });
    components.Register("BootLoader", [this] {
        BootServices services;
        services.rootViewPanel = &setup_.ui->Panel();
        services.localizationDataTable = localization_.get();
        services.savedGameLoaded = [this] {
            outside_ = std::make_unique<Brindlewick::Modules::LocalOutsideServices>(
                Brindlewick::Modules::LocalOutsideServices::Setup{.dataDirectory = setup_.dataDirectory,
                                                                  .assetsDirectory = setup_.assetsDirectory,
                                                                  .appVersion = setup_.appVersion,
                                                                  .prefs = &setup_.engine->Prefs()});
            publisher_->SetAnalyticsRecord(outside_->Recorder());
        };
        services.rootWidget = [this] {
            return std::make_shared<TemporaryMainMenu>(
                views_.Get(TemporaryMainMenu::kTemplateName),
                TemporaryMainMenu::FirstProductId(setup_.assetsDirectory / "tables" / "Products.json"),
                TemporaryMainMenu::PopupViews{.alert = views_.Get("AlertView"), .processing = views_.Get("ProcessingView")});
        };
        services.loadCity = [] { return TemporaryCityLoader::LoadCity(); };
        services.consentView = [this] {
            return views_.Get(BWK::Hollowmere::UI::Code::Widgets::Consent::ConsentWidget::kTemplateName);
        };
        auto loader = std::make_unique<BootLoader>(std::move(services));
        boot_ = loader.get();
        return loader;
    });
    Brindlewick::Modules::Advertising::Providers::DummyAdvertisingProvider::SetScreenOverlay(advertOverlay_.get());
}

GameStartUp::~GameStartUp() {
    // A purchase question still open is answered while the store and its listener exist.
    confirmDialog_.reset();
    // The installer's coroutines go first, then the installer, then the services its modules use.
    hm::tasks::Scheduler::ResetForTests();
    Velloran::Install::MainInstaller::ResetForTests();
    Velloran::Install::MainInstallerPreload::ResetForTests();
    Brindlewick::Modules::Purchasing::PlatformInAppStore::Reset();
    publisher_->SetAnalyticsRecord(nullptr);
    outside_.reset();
    Quenmark::SDK::ResetForTests();  // the consents read the engine's preferences
    // No advert is left to close it: their coroutines went with the scheduler.
    Brindlewick::Modules::Advertising::Providers::DummyAdvertisingProvider::SetScreenOverlay(nullptr);
    // The table goes with this object; nothing may read it afterwards.
    if (BindingsLocalizationProvider::DataTable() == localization_.get()) BindingsLocalizationProvider::SetDataTable(nullptr);
    hm::ui::Localization::Reset();
    BWK::Foundation::Scripts::Styles::TMPTimeTextStyle::ResetFormats();
}

void GameStartUp::LoadBootScene() { setup_.engine->Scenes().LoadSceneAsync(kBootScene); }

}  // namespace BWK::Hollowmere::Scripts::Legacy

#include "boot/GameStartUp.h"

#include "battle/BattleComponents.h"
#include "boot/BootLoader.h"
#include "boot/DebugConsoleCommands.h"
#include "boot/FadingGroup.h"
#include "boot/TemporaryBattle.h"
#include "boot/PreloaderErrorText.h"
#include "ui/app/appflow/AppFlow.h"
#include "data/DataTableTypes.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "foundation/FoundationComponents.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/globals/GlobalListeners.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/FoundationModules.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/preload/PreloadUIModule.h"
#include "foundation/styles/TMPTimeTextStyle.h"
#include "meta/models/MetaModels.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/text/Localization.h"
#include "publisher/SDK.h"
#include "publisher/ads/provider/QmSdkAdvertisingProvider.h"
#include "publisher/core/native/NativeAlertDialog.h"
#include "publisher/purchasing/PublisherPurchasingModules.h"
#include "publisher/support/HalveryAdapter.h"
#include "foundation/savegame/SavedDataEraser.h"
#include "platform/sdk/SupportDesk.h"
#include "services/ServiceModules.h"
#include "services/advertising/AdvertisingModules.h"
#include "services/advertising/PlatformAdNetwork.h"
#include "services/advertising/impressions/PelliverImpressionAchievements.h"
#include "services/advertising/providers/DummyAdvertisingProvider.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "services/purchasing/PurchasingModules.h"
#include "ui/app/drops/DropScreenTypes.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/modules/CoreUiModules.h"
#include "ui/app/modules/FeatureMenuModules.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/menu/consent/ConsentWidget.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using BWK::Foundation::Scripts::Styles::BindingsLocalizationProvider;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using Velloran::Install::MainInstallerPreload;

// A drop selector's variable is the global-variable asset of that name.
// The local store's listing stands in for a store console's: each product of the table at its
// list price, under its Android id. A table that cannot be read leaves the listing empty (the
// purchasing module reports the table itself).
hm::sdk::LocalStoreSettings StoreSettings(const std::filesystem::path& productTableFile) {
    hm::sdk::LocalStoreSettings settings;
    try {
        const auto table = Skerrow::TabrelEditorV2::LoadTabrelTable<Brindlewick::Modules::Purchasing::ProductDataTable>(
            productTableFile, Skerrow::TabrelEditorV2::NoTabrelReferences());
        for (const auto& row : table->SelfApi().Items())
            settings.listing[row.androidID.empty() ? row.key : row.androidID] =
                hm::sdk::StoreListing{.price = hm::sdk::Decimal(row.price, 2)};  // US cents
    } catch (const std::exception& error) {
        hm::core::Log::Warning("GameStartUp", std::string("The store lists no prices: ") + error.what());
    }
    return settings;
}

}  // namespace

void RegisterStartUpTypes() {
    Velloran::Install::RegisterFoundationModules();
    Skerrow::Globals::RegisterScriptableGlobalVariables();
    BWK::Hollowmere::ECS::Code::Data::RegisterDataTableAssets();
    Brindlewick::Modules::RegisterServiceModules();
    Brindlewick::Modules::Advertising::RegisterAdvertisingModules();
    Brindlewick::Modules::Advertising::QmSdkProvider::RegisterQmSdkAdvertisingProvider();
    Brindlewick::Modules::Purchasing::RegisterPurchasingModules();
    Quenmark::RegisterPublisherPurchasingModules();
    Velloran::DropSystem::Module::RegisterDropSystemModules();
    BWK::Hollowmere::ECS::Code::Models::RegisterMetaModels();
    BWK::Hollowmere::ECS::Code::Simulation::RegisterBattleAssets();
    BWK::Hollowmere::UI::Code::RegisterDropScreenTypes();
    BWK::Hollowmere::UI::Code::RegisterCoreUiModules();
    BWK::Hollowmere::UI::Code::Modules::RegisterFeatureMenuModules();
}

GameStartUp::GameStartUp(Setup setup)
    : setup_(std::move(setup)),
      views_(hm::ui::TemplateLibrary::FromFolder(setup_.assetsDirectory / "views")) {
    if (!setup_.engine || !setup_.ui || !setup_.gamesService)
        throw hm::core::ArgumentNullException(!setup_.engine ? "engine" : !setup_.ui ? "ui" : "gamesService");
    errorView_ = views_.Get(PreloaderErrorText::kTemplateName);
    RegisterStartUpTypes();
    BWK::Hollowmere::UI::Code::UiViewTemplates::Set(&views_);
    // The game's scriptable assets come through the engine's, unless the engine reads another folder.
    hm::engine::Assets& engineAssets = setup_.engine->GetAssets();
    if (engineAssets.Root() != setup_.assetsDirectory)
        gameAssets_ = std::make_unique<hm::engine::Assets>(setup_.assetsDirectory);
    MainInstallerPreload::SetAssets(gameAssets_ ? gameAssets_.get() : &engineAssets);
    // One table for the run: the views' texts and the notification texts read the same object.
    localization_ = MainInstallerPreload::AssetSet().TryLoad<LocalizationTableAsset>(kLocalizationTable);
    if (!localization_)
        throw hm::core::InvalidOperationException("No localization table '" + std::string(kLocalizationTable) +
                                                  "' in " + setup_.assetsDirectory.string());
    BindingsLocalizationProvider::Setup();
    // Drop definitions name the global variables they read ("n": "globals/LocationIndex").
    BWK::Hollowmere::ECS::Code::Rewards::ResolveDropVariablesIn([] { return &MainInstallerPreload::AssetSet(); });
    Skerrow::Globals::SetSceneGlobalSource([](const std::string& name) { return MainInstallerPreload::AssetSet().Resolve(name); });
    namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;
    hm::ui::ViewPanel& overlays = setup_.ui->AddPanel();
    confirmDialog_ = std::make_unique<Widgets::PurchaseConfirmDialog>(
        overlays, views_.Get(Widgets::PurchaseConfirmDialog::kTemplateName));
    advertOverlay_ = std::make_unique<Widgets::DummyAdvertOverlay>(*setup_.ui, overlays,
                                                                  views_.Get(Widgets::DummyAdvertOverlay::kTemplateName));
    // The ad network shows its adverts on the same overlay as the dummy provider.
    adNetwork_ = std::make_unique<hm::sdk::LocalAdNetwork>(advertOverlay_.get(), hm::tasks::Scheduler::MainThread());
    Brindlewick::Modules::Advertising::PlatformAdNetwork::Configure(adNetwork_.get());
    publisher_ = std::make_unique<Quenmark::PublisherHost>(
        Quenmark::PublisherHost::Setup{.engine = setup_.engine,
                                       .alertPanel = &overlays,
                                       .alertView = views_.Get(Quenmark::NativeAlertDialog::kTemplateName),
                                       .dataDirectory = setup_.dataDirectory,
                                       .appVersion = setup_.appVersion});
    store_ = std::make_unique<hm::sdk::LocalInAppStore>(setup_.dataDirectory / "store_purchases.json", *confirmDialog_,
                                                        StoreSettings(setup_.assetsDirectory / "tables" / "Products.json"));
    Brindlewick::Modules::Purchasing::PlatformInAppStore::Configure(store_.get());
    WireSupportDesk(overlays);
    BWK::Hollowmere::Scripts::Console::RegisterDebugConsoleCommands(setup_.engine->StartUpHooks());

    hm::engine::ComponentRegistry& components = setup_.engine->Components();
    BWK::Foundation::RegisterFoundationComponents(components);
    Brindlewick::Modules::RegisterServiceComponents(components);
    BWK::Hollowmere::ECS::Code::Simulation::RegisterBattleComponents(components);
    BWK::Hollowmere::UI::Code::RegisterCoreUiComponents(components);
    components.Register<FadingGroup>("FadingGroup");
    components.Register<BWK::Hollowmere::Scripts::Legacy::TemporaryBattlePlacement>("TemporaryBattlePlacement");
    components.Register<BWK::Hollowmere::Scripts::PelliverImpressionAchievements>(
        BWK::Hollowmere::Scripts::PelliverImpressionAchievements::kTypeName);
    // Only a stopped boot makes one; its panel lies above every other.
    components.Register(PreloaderErrorText::kTypeName,
                        [this] { return std::make_unique<PreloaderErrorText>(setup_.ui->AddPanel(), errorView_); });
    components.Register("BootLoader", [this] {
        BootServices services;
        services.rootViewPanel = &setup_.ui->Panel();
        services.localizationDataTable = &localization_->Table();
        services.savedGameLoaded = [this] {
            outside_ = std::make_unique<Brindlewick::Modules::LocalOutsideServices>(
                Brindlewick::Modules::LocalOutsideServices::Setup{
                    .dataDirectory = setup_.dataDirectory,
                    .assetsDirectory = setup_.assetsDirectory,
                    .appVersion = setup_.appVersion,
                    .prefs = &setup_.engine->Prefs(),
                    .gamesService = setup_.gamesService,
                    .platform = setup_.engine->GetApplication().Platform()});
            publisher_->SetAnalyticsRecord(outside_->Recorder());
        };
        services.compositionRootLoaded = [this] { HandViewsToPreloaders(); };
        services.rootWidget = [] { return std::make_shared<BWK::Hollowmere::UI::Code::Widgets::AppFlow>(); };
        services.loadCity = [] { return BWK::Hollowmere::UI::Code::LocationModule::Instance().LoadCity({}, false); };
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
    // The table goes with the run's assets below; nothing may read it afterwards.
    if (BindingsLocalizationProvider::DataTable() == &localization_->Table())
        BindingsLocalizationProvider::SetDataTable(nullptr);
    hm::ui::Localization::Reset();
    BWK::Foundation::Scripts::Styles::TMPTimeTextStyle::ResetFormats();
    // The installer's coroutines go first, then the installer and its modules (the run's assets),
    // then the services its modules use.
    hm::tasks::Scheduler::ResetForTests();
    Velloran::Install::MainInstaller::ResetForTests();
    MainInstallerPreload::ResetForTests();
    BWK::Hollowmere::UI::Code::CurrenciesModule::ResetForTests();
    BWK::Hollowmere::UI::Code::HardCurrencyModule::ResetForTests();
    BWK::Hollowmere::UI::Code::UiViewTemplates::Set(nullptr);
    hm::ui::StateProvider::Reset();  // the modules' registrations went with the installer
    localization_.reset();
    Velloran::DropSystem::DropDefinitionTypes::SetIntVariableResolver(nullptr);
    Skerrow::Globals::SetSceneGlobalSource(nullptr);
    Brindlewick::Modules::Purchasing::PlatformInAppStore::Reset();
    publisher_->SetAnalyticsRecord(nullptr);
    outside_.reset();
    deskClosed_ = {};
    Quenmark::Halvery::HalveryAdapter::ResetForTests();  // its desk stands on the UI's overlays
    Quenmark::SDK::ResetForTests();  // the consents read the engine's preferences
    // The ad mediator went with the kit; the network goes after it.
    Brindlewick::Modules::Advertising::PlatformAdNetwork::Reset();
    adNetwork_.reset();
    // No advert is left to close it: their coroutines went with the scheduler.
    Brindlewick::Modules::Advertising::Providers::DummyAdvertisingProvider::SetScreenOverlay(nullptr);
}

// The support desk is a local stand-in on the overlays; its requests stay in the data folder. Its
// delete-my-data controls are on: confirming erases the saved game first, and once it is erased
// closing the desk quits, since nothing of the run may be saved any more.
void GameStartUp::WireSupportDesk(hm::ui::ViewPanel& overlays) {
    using Quenmark::Halvery::HalveryAdapter;
    const hm::ui::ViewTemplatePtr view = views_.Get(hm::sdk::SupportDesk::kTemplateName);
    const hm::sdk::LocalSupportDeskTransport transport(setup_.dataDirectory / "support_requests.jsonl");
    hm::ui::ViewPanel* panel = &overlays;
    HalveryAdapter::SetReference([panel, view, transport] { return std::make_unique<hm::sdk::SupportDesk>(*panel, view, transport); });
    HalveryAdapter::SetAddDeleteUserDataUi(true);
    const auto erased = std::make_shared<bool>(false);
    HalveryAdapter::SetDataEraser([erased](std::function<void(const std::string&)> done) {
        Brindlewick::Modules::SaveGame::SavedDataEraser::DeleteSavedData([erased, done](const std::string& error) {
            if (error.empty()) *erased = true;
            done(error);
        });
    });
    hm::engine::Engine* engine = setup_.engine;
    deskClosed_ = HalveryAdapter::OnUiDisabled().Connect([erased, engine] {
        if (*erased) engine->GetApplication().Quit();
    });
}

void GameStartUp::LoadBootScene() { setup_.engine->Scenes().LoadSceneAsync(kBootScene); }

void GameStartUp::HandViewsToPreloaders() {
    const auto root = MainInstallerPreload::CompositionRoot();
    if (!root) return;
    for (Velloran::Install::ScriptableModule* module : root->Modules())
        if (auto* preload = dynamic_cast<Brindlewick::Modules::PreloadUI::PreloadUIModule*>(module))
            preload->SetTemplateLibrary(views_);
}

}  // namespace BWK::Hollowmere::Scripts::Legacy

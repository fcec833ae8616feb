/*
 * Reads the settings of the core UI modules and registers the factories that make their widget
 * states. Each module works in two steps: ReadSettings resolves globals, models and template names
 * from its asset, then Install turns the names into views and captures what the factories need.
 * Modules that use the drop system take it as a dependency and hand their reward handlers or task
 * rows its controller. MainMenuModule also computes the game state from the level, map and city
 * flags. The two functions at the end make the modules and components known by name, so assets can
 * refer to them.
 */
#include "ui/app/modules/CoreUiModules.h"

#include "meta/leaderboard/LeaderboardInitializer.h"

#include "battle/field/autospawn/AutoSpawnSystems.h"
#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "battle/field/ranks/RankUpSystem.h"
#include "battle/field/spawn/ZombieSpawnEvents.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/store/StoreLimitedOffers.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/RankUpEvent.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/rateus/ForceUpdateInitializer.h"
#include "meta/rateus/RateUsSystem.h"
#include "ui/app/alerts/AlertFlows.h"
#include "publisher/support/HalveryAdapter.h"
#include "ui/menu/rate_us/RateUsState.h"
#include "ui/menu/rate_us/RateUsView.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewReference.h"
#include "ui/app/alerts/AlertState.h"
#include "ui/app/alerts/AlertView.h"
#include "ui/app/drops/DropViews.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/app/drops/LocationDropState.h"
#include "ui/app/drops/RewardDropRegistration.h"
#include "ui/app/drops/DropFlows.h"
#include "ui/app/gems/NotEnoughGemsState.h"
#include "ui/app/gems/NotEnoughGemsView.h"
#include "ui/app/gems/NotEnoughGemsWidget.h"
#include "ui/app/levelstart/LoadingWidget.h"
#include "ui/app/levelend/LeaveLevelFlows.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "ui/app/location/DropMenuModule.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/modules/MegaKnightMenuModule.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/menu/consent/PublisherLinks.h"
#include "ui/menu/settings/SettingsState.h"
#include "ui/menu/settings/SettingsView.h"
#include "foundation/presentation/MusicSwitcher.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/overlay/OverlayState.h"
#include "ui/app/overlay/OverlayView.h"
#include "ui/app/processing/ProcessingState.h"
#include "ui/app/processing/ProcessingView.h"
#include "ui/app/reveals/RevealScreens.h"
#include "ui/app/store/StoreLimitedOfferReveal.h"
#include "ui/app/store/SubscriptionScreen.h"
#include "ui/app/widgets/CurrencyStates.h"
#include "ui/app/widgets/CurrencyViews.h"
#include "ui/app/widgets/LinkButtonWidget.h"
#include "ui/app/widgets/common/PurchaseButtonViews.h"
#include "ui/features/chests/ChestUnlockingControl.h"
#include "ui/features/parameters/BoostParameterViews.h"
#include "ui/menu/main_menu/MainMenuRegistration.h"
#include "ui/features/constructions/ConstructionOverlays.h"
#include "ui/features/store/StoreGemPacks.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"
#include "ui/menu/daily_missions/DailyMissionsStates.h"
#include "ui/menu/daily_missions/DailyMissionsViews.h"
#include "ui/menu/main_menu/MainMenuMegaKnightStatus.h"
#include "ui/menu/main_menu/MainMenuViews.h"
#include "ui/menu/offline/OfflineRewardStates.h"
#include "ui/menu/main_menu/MainMenuBonusChest.h"
#include "ui/menu/offline/OfflineRewardViews.h"
#include "ui/menu/stats/StatsStates.h"
#include "ui/menu/stats/StatsViews.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using hm::ui::StateProvider;
using hm::ui::ViewReference;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::DropSystem::Module::DropSystemModule;
using Velloran::Install::ReadReference;
using Velloran::Install::ReadOptionalReference;

// The reason passed along when the drop widgets and the unit drop flow are registered as pending.
constexpr const char* kNeedsDropEntities = "the battlefield's drop entities";

// The player's gems for the not-enough-gems popup.
class HardCurrencyBalance final : public Widgets::IGemBalance {
public:
    // Keeps the model without owning it; a null model is allowed and reads as a balance of zero.
    explicit HardCurrencyBalance(const ECS::Code::Currencies::HardCurrenciesModel* model) : model_(model) {}
    // Asks the model at each call, so the popup sees the present amount and not the one at
    // install.
    std::int32_t Gems() const override { return model_ ? model_->GemsAmount() : 0; }

private:
    const ECS::Code::Currencies::HardCurrenciesModel* model_;
};

// Makes the drop system the module's one dependency. The list is assigned, not added to, so
// entries put there before this call are lost; add others only after it.
DropSystemModule* ReadDropSystem(const hm::engine::AssetReader& reader,
                                 std::vector<Velloran::Install::ScriptableModule*>& dependencies) {
    DropSystemModule* module = ReadReference<DropSystemModule>(reader, "dropSystemModule");
    dependencies = {module};
    return module;
}

// Fetches the controller when the owner installs, not while settings are read. The owner's name
// goes into the error because several modules share this helper and the message must tell which
// asset lacks the field.
Velloran::DropSystem::DropController& Controller(DropSystemModule* module, const std::string& owner) {
    if (!module) throw hm::core::InvalidOperationException("Module '" + owner + "' has no dropSystemModule");
    return module->DropController();
}

// Reads without a default, for templates the module cannot do without once it asks for them.
// Optional names go through reader.String with a fallback, or are guarded by Has.
std::string ViewName(const hm::engine::AssetReader& reader, std::string_view key) { return reader.String(key); }

// Looks the template up by name and ties it to the view type. The modules call it from Install
// only; ReadSettings keeps just the names.
template <class TView>
ViewReference View(const std::string& templateName) {
    return ViewReference::Of<TView>(UiViewTemplates::Get(templateName));
}

}  // namespace

// ---- GameMainModule ----

void GameMainModule::ReadSettings(hm::engine::AssetReader& reader) {
    dropSystemModule_ = ReadDropSystem(reader, dependencies_);
    hardCurrencies_ = ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    okAlertView_ = ViewName(reader, "okAlertView");
    processingView_ = ViewName(reader, "processingView");
    overlayView_ = ViewName(reader, "overlayView");
    locationDropWindowView_ = ViewName(reader, "locationDropWindowView");
    loadingView_ = ViewName(reader, "loadingView");
    notEnoughGemsView_ = ViewName(reader, "notEnoughGemsView");
    unitRevealView_ = ViewName(reader, "unitRevealView");
    bossRevealView_ = ViewName(reader, "bossRevealView");
    // These two names have a fallback, so an asset may leave them out and still get the boost
    // rows.
    boostParameterView_ = reader.String("boostParameterView", "BoostParameterView");
    upgradeBoostParameterView_ = reader.String("upgradeBoostParameterView", "UpgradeBoostParameterView");
    cameraMovementSystem_ = ReadReference<ECS::Code::Camera::CameraMovementSystem>(reader, "cameraMovementSystem");
    subscriptionView_ = reader.String("subscriptionView", Views::SubscriptionView::kTemplateName);
    limitedOfferRevealView_ = reader.String("storeLimitedOfferRevealView", Views::StoreLimitedOfferRevealView::kTemplateName);
    using Skerrow::Globals::GlobalVariableInt;
    using Skerrow::Globals::GlobalVariableListString;
    using Velloran::DropSystem::GlobalVariableListPendingDrop;
    // The flow's setup is filled in place over the following reads. One member, frameLevel, is
    // left for Install, which adds it to a copy.
    Widgets::AppFlowState::Setup& flow = appFlow_;
    flow.levelRevealedUnits = &ScriptableGlobal<GlobalVariableListString>::Read(reader, "levelRevealedUnits");
    flow.levelRevealedBosses = &ScriptableGlobal<GlobalVariableListString>::Read(reader, "levelRevealedBosses");
    flow.levelCompleted = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelCompleted");
    flow.unitWasSpawned = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "unitWasSpawned");
    flow.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    flow.levelFailedTimeOver = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelFailedTimeOver");
    // Without the field the setup member keeps its default, unlike the flags around it, which are
    // read unconditionally.
    if (reader.Has("needToShowRateUs"))
        flow.needToShowRateUs = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "needToShowRateUs");
    flow.hasOfflineReward = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "hasOfflineReward");
    flow.levelLoaded = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelLoaded");
    flow.levelCurrentHumansCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentHumansCount");
    flow.pendingDrops = &ScriptableGlobal<GlobalVariableListPendingDrop>::Read(reader, "pendingDrops");
    flow.constructionsModel = Velloran::Install::ReadOptionalReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructionsModel");
    flow.constructionSelectSystem =
        Velloran::Install::ReadOptionalReference<ECS::Code::Construction::ConstructionSelectSystem>(reader, "constructionSelectSystem");
    rateUsView_ = reader.String("rateUsView", "");
    rateUsSystem_ = ReadOptionalReference<ECS::Code::RateUs::RateUsSystem>(reader, "rateUsSystem");
    // Compares two tests for "missing". A view without a system gives false != true and fails the
    // read; with both absent it is true != true, which is false, and Install registers a pending
    // screen instead.
    if (rateUsView_.empty() != (rateUsSystem_ == nullptr)) reader.Fail("rateUsView", "and rateUsSystem go together");
    // Both callbacks are set together or left empty. They ask the initializer when called, so the
    // answer is the one of that moment and not of the time the asset was read.
    if (auto* update = ReadOptionalReference<ECS::Code::RateUs::ForceUpdateInitializer>(reader, "forceUpdateInitializer")) {
        flow.shouldPerformForceUpdate = [update] { return update->ShouldPerformForceUpdate(); };
        flow.showAppUpdate = [update] { update->ShowAppUpdate(); };
    }
    // Left empty when the asset names no offers system, so the flow can tell that there is nothing
    // to reveal from.
    if (auto* offers = Velloran::Install::ReadOptionalReference<ECS::Code::Store::StoreLimitedOffersSystem>(reader, "storeLimitedOffersSystem"))
        flow.revealStoreItems = [offers] { return offers->RevealStoreItems(); };
}

void GameMainModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    namespace C = Widgets::Common;
    // Comes first because Controller throws when the drop system is missing: the install then
    // fails before any state has been registered.
    RewardDropRegistration::RegisterChests(Controller(dropSystemModule_, Name()));
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = hardCurrencies_;
    // The model is dereferenced when a button's state is made, not here, so it must be present and
    // alive for as long as the registration is used.
    StateProvider::Register<C::HardCurrencyButtonWidget>(
        [hardCurrencies] { return std::make_unique<C::HardCurrencyButtonState>(*hardCurrencies); });
    StateProvider::Register<C::AdButtonWidget>([] { return std::make_unique<C::AdButtonState>(); });
    StateProvider::Register<C::FreeButtonWidget>([] { return std::make_unique<C::FreeButtonState>(); });
    StateProvider::Register<C::BreakButtonWidget>([] { return std::make_unique<C::BreakButtonState>(); });
    StateProvider::Register<C::IapButtonWidget>([] { return std::make_unique<C::IapButtonState>(); });
    // A copy, so the member stays as it was read and the factory has a setup of its own to
    // capture.
    AppFlowState::Setup flow = appFlow_;
    ECS::Code::Camera::CameraMovementSystem* levelCamera = cameraMovementSystem_;
    // Binds the camera system, so the flow only has to pass the lifetime for which it wants the
    // level framing.
    flow.frameLevel = [levelCamera](hm::reactive::Lifetime lifetime) { return ReturnToLevelFraming(levelCamera, lifetime); };
    StateProvider::Register<AppFlow>([flow] { return std::make_unique<AppFlowState>(flow); });
    const ViewReference alert = View<Views::Alerts::AlertView>(okAlertView_);
    StateProvider::Register<Alerts::AlertWidget>([alert] { return std::make_unique<Alerts::AlertState>(alert); });
    const ViewReference processing = View<Views::ProcessingView>(processingView_);
    StateProvider::Register<ProcessingWidget>([processing] { return std::make_unique<ProcessingState>(processing); });
    const ViewReference loading = View<Views::LoadingView>(loadingView_);
    StateProvider::Register<LoadingWidget>([loading] { return std::make_unique<LoadingState>(loading); });
    const ViewReference notEnoughGems = View<Views::NotEnoughGemsView>(notEnoughGemsView_);
    // The balance and the gem packs are made once and shared: the factory holds both, so they live
    // at least as long as the registration, and each popup gets the same two objects.
    const auto balance = std::make_shared<const HardCurrencyBalance>(hardCurrencies);
    const auto packs = std::make_shared<const StoreGemPacks>();
    StateProvider::Register<NotEnoughGemsWidget>(
        [notEnoughGems, balance, packs] { return std::make_unique<NotEnoughGemsState>(notEnoughGems, balance, packs); });
    ECS::Code::Camera::CameraMovementSystem* camera = cameraMovementSystem_;
    const ViewReference unitReveal = View<Views::UnitRevealView>(unitRevealView_);
    StateProvider::Register<UnitRevealWidget>([unitReveal, camera] { return std::make_unique<UnitRevealState>(unitReveal, camera); });
    const ViewReference bossReveal = View<Views::BossRevealView>(bossRevealView_);
    StateProvider::Register<BossRevealWidget>([bossReveal, camera] { return std::make_unique<BossRevealState>(bossReveal, camera); });
    const ViewReference subscription = View<Views::SubscriptionView>(subscriptionView_);
    StateProvider::Register<SubscriptionWidget>([subscription] { return std::make_unique<SubscriptionState>(subscription); });
    StateProvider::Register<StorePurchasesRestoreFlow>([] { return std::make_unique<StorePurchasesRestoreFlowState>(); });
    // ReadSettings has already checked that the view name is present whenever the system is, so
    // the name needs no test here.
    if (ECS::Code::RateUs::RateUsSystem* rateUs = rateUsSystem_) {
        const ViewReference rateUsView = View<Views::RateUsView>(rateUsView_);
        StateProvider::Register<RateUsWidget>([rateUsView, rateUs] { return std::make_unique<RateUsState>(rateUsView, *rateUs); });
    } else {
        // Keeps the widget type registered when the rate-us parts are absent; the second argument
        // says what it waits for.
        RegisterPendingScreen<RateUsWidget>("RateUsWidget", "the rate-us system");
    }
    StateProvider::Register<StoreLimitedOfferRevealFlow>([] { return std::make_unique<StoreLimitedOfferRevealFlowState>(); });
    const ViewReference limitedOffer = View<Views::StoreLimitedOfferRevealView>(limitedOfferRevealView_);
    StateProvider::Register<StoreLimitedOfferRevealWidget>(
        [limitedOffer] { return std::make_unique<StoreLimitedOfferRevealState>(limitedOffer); });
    const ViewReference overlay = View<Views::OverlayView>(overlayView_);
    StateProvider::Register<OverlayWidget>([overlay] { return std::make_unique<OverlayState>(overlay); });
    // Both row templates go in with one call, as raw templates and not as typed view references.
    Views::RegisterBoostParameterRows(UiViewTemplates::Get(boostParameterView_), UiViewTemplates::Get(upgradeBoostParameterView_));
    const ViewReference window = View<Views::LocationDropWindowView>(locationDropWindowView_);
    StateProvider::Register<LocationDropWindowWidget>([window] { return std::make_unique<LocationDropWindowState>(window); });
}

// ---- MainMenuModule ----

ECS::Code::GameState MainMenuModule::ComputeGameState(bool levelRunning, bool startedLevelMap, bool cityLoaded) {
    using ECS::Code::GameState;
    // The order of the tests is the precedence. A running level wins even while the city flag is
    // set; with levelRunning false and the other two true the result is LevelMap, not City; with
    // all three false it is Loading.
    if (levelRunning) return GameState::Battle;
    if (startedLevelMap) return GameState::LevelMap;
    if (cityLoaded) return GameState::City;
    return GameState::Loading;
}

void MainMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.cityLoaded = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "cityLoaded");
    auto* levelMap = ReadReference<ECS::Code::LevelMap::LevelMapSystem>(reader, "levelMapSystem");
    // The callback below dereferences the system whenever the game state is computed, so a null
    // has to stop here.
    if (!levelMap) reader.Fail("levelMapSystem", "needs the level map system");
    setup_.levelMapSystem = levelMap;
    // Optional for the module as a whole: without it Install leaves out StartLevelFlow. ReadInputs
    // is stricter and demands it for the HUD.
    if (reader.Has("location")) setup_.location = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "location");
    // Passed as a function because the map keeps this state itself, while the other two inputs of
    // the game state are plain global flags.
    setup_.startedLevelMap = [levelMap] { return levelMap->StartedLevelMap(); };
    if (reader.Has("interstitial")) setup_.interstitial = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "interstitial");
    if (reader.Has("backToCityEvent"))
        setup_.backToCityEvent = &ScriptableGlobal<ECS::Code::LevelMap::BackToCityEvent>::Read(reader, "backToCityEvent");
    bottomMenuTabView_ = ViewName(reader, "bottomMenuTabView");
    constructionUpgradeView_ = reader.String("constructionUpgradeView", "");
    // The overlays need both this system and the construction model. If either is null, Install
    // registers the four overlay widgets as pending.
    overlays_.spawnSystem = ReadReference<ECS::Code::Construction::ConstructionSpawnSystem>(reader, "constructionSpawnSystem");
    overlays_.constructions = ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
    // The HUD's inputs: an asset without its view names none (a module that only serves the tab).
    readInputs_ = reader.Has("mainMenuView");
    // Has to follow the reads above, since ReadInputs copies the level flags, the map system and
    // the location out of setup_.
    if (readInputs_) ReadInputs(reader);
}

void MainMenuModule::ReadInputs(hm::engine::AssetReader& reader) {
    using namespace Skerrow::Globals;
    Widgets::MainMenuInputs& in = inputs_;
    // The type is deduced from the field passed in, so the field's declaration decides which kind
    // of global is read. A missing key writes null, so a repeated read leaves no stale pointer
    // behind.
    const auto optional = [&reader]<class T>(std::string_view key, T*& into) {
        into = reader.Has(key) ? &ScriptableGlobal<T>::Read(reader, key) : nullptr;
    };
    // The same deduction without the test for the key, for inputs the HUD cannot work without.
    const auto required = [&reader]<class T>(std::string_view key, T*& into) { into = &ScriptableGlobal<T>::Read(reader, key); };
    // For models and systems, which are found by reference and may come back null; failing here
    // puts the missing key into the error.
    const auto asset = [&reader]<class T>(std::string_view key, T*& into) {
        into = ReadReference<T>(reader, key);
        if (!into) reader.Fail(key, "is required by the main menu");
    };
    in.levelRunning = setup_.levelRunning;
    in.cityLoaded = setup_.cityLoaded;
    in.levelMapSystem = setup_.levelMapSystem;
    in.location = setup_.location;
    // The module tolerates a missing location elsewhere, but the menu's inputs do not, so the
    // check sits here and not at the read.
    if (!in.location) reader.Fail("location", "is required by the main menu");
    // Asked for when needed and not stored, because CurrenciesModule hands out its model in its
    // own Install, and a pointer taken during this read could be too early.
    in.currencies = [] { return CurrenciesModule::Currencies(); };
    required("levelMapStartLevelEvent", in.startLevelEvent);
    optional("startAutoPlayEvent", in.startAutoPlayEvent);
    optional("adChestEvent", in.adChestEvent);
    required("levelCurrentHumansCount", in.levelCurrentHumansCount);
    required("levelTotalHumansCount", in.levelTotalHumansCount);
    required("levelCurrentZombieCount", in.levelCurrentZombieCount);
    required("levelCurrentBonesCount", in.levelCurrentBonesCount);
    required("secondsLeft", in.secondsLeft);
    required("secondsTotal", in.secondsTotal);
    optional("zombieLeft", in.zombieLeft);
    optional("zombieTotal", in.zombieTotal);
    asset("rankUpSystem", in.rankUpSystem);
    required("rankUpEvent", in.rankUpEvent);
    optional("megaKnightEnabled", in.megaKnightEnabled);
    optional("megaKnightHeroKey", in.megaKnightHeroKey);
    // Optional like the mega knight fields above, but a model and not a global, so it needs its
    // own call: the optional helper reads globals only.
    in.units = Velloran::Install::ReadOptionalReference<ECS::Code::Units::UnitsModel>(reader, "units");
    // The champion module makes its model at install, after this read: the badge asks it then.
    if (auto* champion = ReadOptionalReference<Modules::MegaKnightMenuModule>(reader, "megaKnightMenu")) {
        in.megaKnightNotify = [champion] {
            // Fetched anew at each call; until the champion module has made it, the null simply
            // means no badge.
            const MegaKnight::MegaKnightInventoryModel* model = champion->Model();
            return model != nullptr && MegaKnight::ShouldNotifyMegaKnightButton(*model);
        };
    }
    asset("zombieCards", in.zombieCards);
    optional("storeNotify", in.storeNotify);
    in.subscriptionOffered = [](const std::string& storeItemKey) {
        using ECS::Code::Store::StoreItemDefComponent;
        // The lookup is built at each call and nothing is captured, so the answer follows the rows
        // the world holds at that moment.
        const auto items = Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(hm::ecs::World::Default());
        hm::ecs::Entity row;
        // Before the logic scene made the store's rows there is nothing to offer.
        if (!items.IsValid() || !items.KeyToEntity().TryGetValue(storeItemKey, row)) return false;
        // The entity comes from the key table just tested, so the row is known to exist; an
        // unknown key has already returned false.
        const StoreItemDefComponent& item = row.Get<StoreItemDefComponent>();
        // Offered means enabled and not yet bought: an enabled item that has been purchased gives
        // true && !true, which is false.
        return item.currentEnabled->Value() && !item.currentPurchased.Value();
    };
    optional("currenciesStoreNotify", in.currenciesStoreNotify);
    required("anyUpgradeAvailable", in.anyUpgradeAvailable);
    required("displayName", in.displayName);
    required("playerId", in.playerId);
    asset("zombieTypeSystem", in.zombieTypeSystem);
    required("zombieSpawnRejectedEvent", in.zombieSpawnRejectedEvent);
    optional("showTapToSpawnZombieTutorial", in.showTapToSpawnZombieTutorial);
    required("actionOnClickType", in.actionOnClickType);
    required("constructionKeys", in.constructionKeys);
    required("dropGuids", in.dropGuids);
    required("locationDropGuids", in.locationDropGuids);
    required("levelMapHashList", in.levelMapHashList);
    required("levelMapPlaneList", in.levelMapPlaneList);
    required("unitKeyList", in.unitKeyList);
    optional("canAutoSpawnDog", in.canAutoSpawnDog);
    asset("autoSpawnZombiesSystem", in.autoSpawnSystem);
    // Without the asset both callbacks stay empty, so the menu must test them before a call. With
    // it they ask the initializer each time, as its state can change while the menu is open.
    if (auto* missions = ReadOptionalReference<ECS::Code::DailyMissions::DailyMissionsInitializer>(reader, "dailyMissions")) {
        in.dailyMissionsWorking = [missions] { return missions->IsWorking(); };
        in.dailyMissionsToClaim = [missions] { return missions->IsThereAnythingToClaim(); };
    }
    // Follows the same rule as the missions: both leaderboard callbacks are present, or neither
    // is.
    if (auto* leaderboard = ReadOptionalReference<ECS::Code::Leaderboard::LeaderboardInitializer>(reader, "leaderboard")) {
        in.leaderboardWorking = [leaderboard] { return leaderboard->IsWorking(); };
        in.leaderboardToClaim = [leaderboard] { return leaderboard->IsThereAnyPendingReward(); };
    }
    mainMenuView_ = ViewName(reader, "mainMenuView");
    headerView_ = ViewName(reader, "headerView");
    zombieTypeView_ = ViewName(reader, "zombieTypeView");
    levelMapLabelView_ = ViewName(reader, "levelMapLabelView");
    unitNameView_ = ViewName(reader, "unitNameView");
    // A missing name stays empty, and Install then leaves the view reference unset. The status
    // view below gets the same result from its empty default.
    if (reader.Has("bonusChestView")) bonusChestView_ = ViewName(reader, "bonusChestView");
    megaKnightStatusView_ = reader.String("megaKnightStatusView", "");
}

void MainMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // The computation below dereferences the two flags and calls the function, so all three are
    // checked before it is created.
    if (!setup_.levelRunning || !setup_.cityLoaded || !setup_.startedLevelMap)
        throw hm::core::InvalidOperationException("MainMenuModule '" + Name() + "' is missing a game-state flag");
    // Captured by value, so the computation holds its own pointers and does not reach into the
    // module.
    const Setup flags = setup_;
    // Created before the menu's states are registered, because their inputs take its address. It
    // is bound to the eternal lifetime and kept alive, so its existence does not depend on a
    // screen that watches it.
    gameState_ = hm::reactive::Computed<ECS::Code::GameState>(
        hm::reactive::Lifetime::Eternal(),
        [flags] { return ComputeGameState(flags.levelRunning->Value(), flags.startedLevelMap(), flags.cityLoaded->Value()); },
        kGameStateName, /*keepAlive=*/true);
    if (readInputs_) {
        // This is the address of a member: the module has to stay where it is, and alive, for as
        // long as the menu's states use their inputs.
        inputs_.gameState = &gameState_;
        inputs_.mainMenuView = View<Views::MainMenuView>(mainMenuView_);
        inputs_.headerView = View<Views::MainMenuHeaderPanelView>(headerView_);
        inputs_.zombieTypeView = View<Views::ZombieTypeView>(zombieTypeView_);
        inputs_.levelMapLabelView = View<Views::LevelMapLabelView>(levelMapLabelView_);
        inputs_.unitNameView = View<Views::UnitNameView>(unitNameView_);
        // Skipped when no name was read, as there would be no template to look up; the reference
        // then keeps its default.
        if (!bonusChestView_.empty()) inputs_.bonusChestView = View<Views::MainMenuBonusChestView>(bonusChestView_);
        if (!megaKnightStatusView_.empty())
            inputs_.megaKnightStatusView = View<Views::MainMenuMegaKnightStatusView>(megaKnightStatusView_);
        // Must come last in this block: the inputs are handed over here, so a view set afterwards
        // could be missed.
        RegisterMainMenuStates(inputs_);
    }
    // The tab stands outside the HUD block because an asset may serve the tab alone, without a
    // main menu view.
    if (!bottomMenuTabView_.empty()) {
        const ViewReference tab = View<Views::BottomMenuTabView>(bottomMenuTabView_);
        StateProvider::Register<BottomMenuTabWidget>([tab] { return std::make_unique<BottomMenuTabState>(tab); });
    }
    // A module without the HUD has not called RegisterMainMenuStates, so the status widget gets a
    // pending entry here.
    if (!readInputs_) RegisterPendingScreen<MainMenuMegaKnightStatusWidget>("MainMenuMegaKnightStatusWidget");
    // These three are pending whatever the asset names; no setting of this module turns them into
    // real screens.
    RegisterPendingScreen<DropWidget>("DropWidget", kNeedsDropEntities);
    RegisterPendingScreen<LocationDropWidget>("LocationDropWidget", kNeedsDropEntities);
    RegisterPendingScreen<UnitDropFlow>("UnitDropFlow", kNeedsDropEntities);
    // An asset without this view leaves the upgrade widget unregistered by this module; no pending
    // entry takes its place.
    if (!constructionUpgradeView_.empty()) {
        const ViewReference upgrade = View<Views::ConstructionUpgradeView>(constructionUpgradeView_);
        StateProvider::Register<ConstructionUpgradeWidget>([upgrade] { return std::make_unique<ConstructionUpgradeState>(upgrade); });
    }
    // The flow's state takes the location by reference, so it can be registered only when the
    // asset named one. The map system goes along as a pointer.
    if (setup_.location) {
        Skerrow::Globals::GlobalVariableString* location = setup_.location;
        ECS::Code::LevelMap::LevelMapSystem* levelMap = setup_.levelMapSystem;
        StateProvider::Register<StartLevelFlow>([location, levelMap] { return std::make_unique<StartLevelFlowState>(*location, levelMap); });
    }
    if (overlays_.spawnSystem && overlays_.constructions) {
        // The map was read into setup_, not into the overlays' own inputs, so it has to be added
        // before they are handed over.
        overlays_.levelMap = setup_.levelMapSystem;
        Views::RegisterConstructionOverlays(overlays_);
    } else {
        // Each overlay gets its own entry, since registrations go by widget type.
        RegisterPendingScreen<ConstructionNameWidget>("ConstructionNameWidget");
        RegisterPendingScreen<ConstructionBuildButtonWidget>("ConstructionBuildButtonWidget");
        RegisterPendingScreen<ConstructionProgressWidget>("ConstructionProgressWidget");
        RegisterPendingScreen<ConstructionLockWidget>("ConstructionLockWidget");
    }
    // Either pointer can be null, as both fields are optional in the asset. The flow is registered
    // all the same and has to cope with that.
    const BackToCityFlowState::Setup backToCity{.interstitial = setup_.interstitial, .backToCityEvent = setup_.backToCityEvent};
    StateProvider::Register<BackToCityFlow>([backToCity] { return std::make_unique<BackToCityFlowState>(backToCity); });
    // This state and the two after it take no inputs, so their factories capture nothing and do
    // not depend on the asset.
    StateProvider::Register<ConfirmAbandonLevelFlow>([] { return std::make_unique<ConfirmAbandonLevelFlowState>(); });
    StateProvider::Register<ForceUpdateFlow>([] { return std::make_unique<ForceUpdateFlowState>(); });
    StateProvider::Register<LoginAlertFlow>([] { return std::make_unique<LoginAlertFlowState>(); });
}

// ---- CurrenciesModule ----

void CurrenciesModule::ReadSettings(hm::engine::AssetReader& reader) {
    dropSystemModule_ = ReadDropSystem(reader, dependencies_);
    model_ = ReadReference<ECS::Code::Currencies::CurrenciesModel>(reader, "currencies");
    currencyAddEvent_ = &ScriptableGlobal<ECS::Code::Currencies::CurrencyAddEvent>::Read(reader, "currencyAddEvent");
    currencyLimitedView_ = ViewName(reader, "currencyLimitedView");
    currencyUnlimitedView_ = ViewName(reader, "currencyUnlimitedView");
}

void CurrenciesModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // Set at install and not in ReadSettings, so an asset that has merely been read does not yet
    // hand its model out.
    currencies_ = model_;
    ECS::Code::Currencies::CurrenciesModel* model = model_;
    // One widget type covers both kinds of currency, so its state receives both templates and no
    // second registration is needed.
    const ViewReference limited = View<Views::CurrencyView>(currencyLimitedView_);
    const ViewReference unlimited = View<Views::CurrencyView>(currencyUnlimitedView_);
    StateProvider::Register<CurrencyWidget>(
        [limited, unlimited, model] { return std::make_unique<CurrencyState>(limited, unlimited, *model); });
    StateProvider::Register<CurrencyPanelWidget>([model] { return std::make_unique<CurrencyPanelState>(*model); });
    // Gives the drop system its handlers for currency rewards, tied to the add event and the same
    // model the widgets show, so a granted drop and the displayed amount share one source.
    RewardDropRegistration::RegisterCurrencies(Controller(dropSystemModule_, Name()), *currencyAddEvent_, model_);
}

// ---- HardCurrencyModule ----

void HardCurrencyModule::ReadSettings(hm::engine::AssetReader& reader) {
    dropSystemModule_ = ReadDropSystem(reader, dependencies_);
    model_ = ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    hardCurrencyView_ = ViewName(reader, "hardCurrencyView");
}

void HardCurrencyModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    hardCurrencies_ = model_;
    // The drop registration below takes the model by reference, so the test has to stand before it
    // and not only before the factory.
    if (!model_) throw hm::core::InvalidOperationException("HardCurrencyModule '" + Name() + "' has no hardCurrencies");
    // Done before the view is looked up, so gem drops have their handler even if the template
    // lookup then fails the install.
    RewardDropRegistration::RegisterHardCurrencies(Controller(dropSystemModule_, Name()), *model_);
    ECS::Code::Currencies::HardCurrenciesModel* model = model_;
    const ViewReference view = View<Views::HardCurrencyView>(hardCurrencyView_);
    StateProvider::Register<HardCurrencyWidget>([view, model] { return std::make_unique<HardCurrencyState>(view, *model); });
}

// ---- SettingsMenuModule ----

void SettingsMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    // The dependencies and the order come from the asset here, while the modules that call
    // ReadDropSystem have theirs set in code.
    dependencies_ = Velloran::Install::ReadReferences<Velloran::Install::ScriptableModule>(reader, "dependencies");
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::NormalPriority);
    // A missing flag becomes null and not an error. The music source is then not installed, and
    // the settings screen receives the null in its setup.
    auto optionalFlag = [&reader](std::string_view key) -> GlobalVariableBool* {
        return reader.Has(key) ? &ScriptableGlobal<GlobalVariableBool>::Read(reader, key) : nullptr;
    };
    musicEnabled_ = optionalFlag("musicEnabled");
    soundEnabled_ = optionalFlag("soundEnabled");
    vibrationEnabled_ = optionalFlag("vibrationEnabled");
    levelRunning_ = optionalFlag("levelRunning");
    settingsView_ = reader.String("settingsView", "");
    // The links asset is needed only during this read: the two pages are taken over into members
    // and the handle is released at the end of the block.
    if (reader.Has("publisherLinks")) {
        const auto links = reader.Asset<Widgets::Consent::PublisherLinks>("publisherLinks");
        termsOfServiceUrl_ = links->TermsOfService();
        privacyPolicyUrl_ = links->PrivacyPolicy();
    }
    privacyRightsUrl_ = reader.String("privacyRightsPage", "");
}

// Clears the source only if this module set one; otherwise a settings module without a music flag
// would remove the source that another had installed.
SettingsMenuModule::~SettingsMenuModule() {
    // The flag goes with the module's assets: the music player must not read it afterwards.
    if (musicSourceInstalled_) Scripts::MusicSwitcher::SetMusicEnabledSource(nullptr);
}

void SettingsMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    if (GlobalVariableBool* music = musicEnabled_) {
        // The source reads the flag each time it is asked, so a change made in the settings
        // reaches the music player without another call.
        Scripts::MusicSwitcher::SetMusicEnabledSource([music] { return music->Value(); });
        musicSourceInstalled_ = true;
    }
    // Stands after the music source on purpose of order: if this throws, the source is already in
    // place, and the mark set above lets the destructor remove it.
    if (settingsView_.empty()) throw hm::core::InvalidOperationException("SettingsMenuModule '" + Name() + "' needs settingsView");
    const ViewReference view = View<Views::SettingsView>(settingsView_);
    // Holds copies of the page texts and bare pointers to the flags, any of which may be null. The
    // factory captures the whole setup, so each opened screen starts from the same inputs.
    const SettingsState::Setup setup{.isLevelRunning = levelRunning_,
                                     .musicEnabled = musicEnabled_,
                                     .soundEnabled = soundEnabled_,
                                     .vibrationEnabled = vibrationEnabled_,
                                     .termsOfServiceUrl = termsOfServiceUrl_,
                                     .privacyPolicyUrl = privacyPolicyUrl_,
                                     .privacyRightsUrl = privacyRightsUrl_,
                                     .showSupportCenter = [] { Quenmark::Halvery::HalveryAdapter::ShowSupportCenter(); }};
    StateProvider::Register<SettingsWidget>([view, setup] { return std::make_unique<SettingsState>(view, setup); });
}

// ---- StatsMenuModule, DailyMissionsMenuModule, OfflineRewardModule ----

void StatsMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    statsView_ = ViewName(reader, "statsView");
    statsElementView_ = ViewName(reader, "statsElementView");
    units_ = ReadReference<ECS::Code::Units::UnitsModel>(reader, "units");
    zombieCards_ = ReadReference<ECS::Code::ZombieCollection::ZombieCardsModel>(reader, "zombieCards");
}

void StatsMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // The factories dereference both only when a screen opens, so without this test a missing
    // model would show up there and not under the module's name at install.
    if (!units_ || !zombieCards_) throw hm::core::InvalidOperationException("StatsMenuModule '" + Name() + "' needs units and zombieCards");
    const ViewReference stats = View<Views::StatsView>(statsView_);
    const ViewReference line = View<Views::StatsElementView>(statsElementView_);
    const ECS::Code::Units::UnitsModel* units = units_;
    const ECS::Code::ZombieCollection::ZombieCardsModel* cards = zombieCards_;
    // The screen needs units and cards, its lines just the units; each factory captures no more
    // than its state takes.
    StateProvider::Register<StatsWidget>([stats, units, cards] { return std::make_unique<StatsState>(stats, *units, *cards); });
    StateProvider::Register<StatsElementWidget>([line, units] { return std::make_unique<StatsElementState>(line, *units); });
}

void DailyMissionsMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Velloran::DropSystem::ScriptableDropDefinition;
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::NormalPriority);
    // The drop system is kept here as well as listed as a dependency, because the task rows need
    // its controller at install.
    dropSystemModule_ = ReadDropSystem(reader, dependencies_);
    dailyMissionsView_ = ViewName(reader, "dailyMissionsView");
    taskView_ = ViewName(reader, "taskView");
    timeLeftView_ = ViewName(reader, "timeLeftView");
    streakView_ = ViewName(reader, "streakView");
    dailyMissions_ = ReadReference<ECS::Code::DailyMissions::DailyMissionsInitializer>(reader, "dailyMissions");
    hardCurrencies_ = ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    // The four drop definitions are kept in owning handles: the task rows receive raw pointers to
    // them, so the module has to hold them for as long as rows exist.
    brainsKeyDrop_ = reader.Asset<ScriptableDropDefinition>("brainsKeyDrop");
    bloodKeyDrop_ = reader.Asset<ScriptableDropDefinition>("bloodKeyDrop");
    bonesKeyDrop_ = reader.Asset<ScriptableDropDefinition>("bonesKeyDrop");
    streakDrop_ = reader.Asset<ScriptableDropDefinition>("streakDrop");
}

void DailyMissionsMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // The mission widgets take the initializer by reference, so it is tested before any factory
    // captures it.
    if (!dailyMissions_ || !hardCurrencies_)
        throw hm::core::InvalidOperationException("DailyMissionsMenuModule '" + Name() + "' needs dailyMissions and hardCurrencies");
    const ViewReference screen = View<Views::DailyMissionsView>(dailyMissionsView_);
    const ViewReference row = View<Views::DailyMissionsTaskView>(taskView_);
    const ViewReference timer = View<Views::DailyMissionsTimeLeftView>(timeLeftView_);
    const ViewReference streak = View<Views::DailyMissionsStreakView>(streakView_);
    ECS::Code::DailyMissions::DailyMissionsInitializer* missions = dailyMissions_;
    // Built before the first registration, so a missing drop system throws while nothing has been
    // registered yet. The pointers into the drop handles and to the controller are borrowed;
    // copying the setup for each row does not extend their lives.
    const DailyMissionsTaskState::Setup rowSetup{.missions = missions,
                                                 .hardCurrencies = hardCurrencies_,
                                                 .dropController = &Controller(dropSystemModule_, Name()),
                                                 .brainsKeyDrop = brainsKeyDrop_.get(),
                                                 .bloodKeyDrop = bloodKeyDrop_.get(),
                                                 .bonesKeyDrop = bonesKeyDrop_.get(),
                                                 .streakDrop = streakDrop_.get()};
    // The screen, its timer and its streak share the one initializer, so they show the same
    // mission state; only the task rows need the fuller setup.
    StateProvider::Register<DailyMissionsWidget>([screen, missions] { return std::make_unique<DailyMissionsState>(screen, *missions); });
    StateProvider::Register<DailyMissionsTaskWidget>([row, rowSetup] { return std::make_unique<DailyMissionsTaskState>(row, rowSetup); });
    StateProvider::Register<DailyMissionsTimeLeftWidget>(
        [timer, missions] { return std::make_unique<DailyMissionsTimeLeftState>(timer, *missions); });
    StateProvider::Register<DailyMissionsStreakWidget>(
        [streak, missions] { return std::make_unique<DailyMissionsStreakState>(streak, *missions); });
}

void OfflineRewardModule::ReadSettings(hm::engine::AssetReader& reader) {
    // The result is dropped: the call is made for the dependency it records, and Install asks for
    // no controller.
    ReadDropSystem(reader, dependencies_);
    offlineRewardView_ = ViewName(reader, "offlineRewardView");
    rewardCurrencyView_ = ViewName(reader, "rewardCurrencyView");
    offlineRewardSystem_ = ReadReference<ECS::Code::OfflineBank::OfflineRewardSystem>(reader, "offlineRewardSystem");
    currenciesModel_ = ReadReference<ECS::Code::Currencies::CurrenciesModel>(reader, "currenciesModel");
}

void OfflineRewardModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // Both are dereferenced inside the factories, so their absence is reported now, with the
    // module's name.
    if (!offlineRewardSystem_ || !currenciesModel_)
        throw hm::core::InvalidOperationException("OfflineRewardModule '" + Name() + "' needs offlineRewardSystem and currenciesModel");
    const ViewReference popup = View<Views::OfflineRewardView>(offlineRewardView_);
    const ViewReference line = View<Views::RewardCurrencyView>(rewardCurrencyView_);
    ECS::Code::OfflineBank::OfflineRewardSystem* system = offlineRewardSystem_;
    const ECS::Code::Currencies::CurrenciesModel* currencies = currenciesModel_;
    // The bank rows are found in the default world, where the logic scene's initializer puts them.
    StateProvider::Register<OfflineRewardWidget>([popup, system] {
        // The lookup is made when the popup is, since the rows may not exist at install. The
        // location key is passed as a function, so the state reads the key current at that moment:
        // after a return to the city that is "Location".
        return std::make_unique<OfflineRewardState>(
            popup, *system, Skerrow::LookupExtensions::FilterLookup<ECS::Code::OfflineBank::OfflineRewardDefComponent>(hm::ecs::World::Default()),
            [] { return LocationModule::Instance().LocationKey(); });
    });
    StateProvider::Register<RewardCurrencyWidget>([line, currencies] {
        // Each line builds a lookup of its own, for the same reason as the popup: one captured at
        // install could precede the rows.
        return std::make_unique<RewardCurrencyState>(
            line, *currencies, Skerrow::LookupExtensions::FilterLookup<ECS::Code::OfflineBank::OfflineRewardDefComponent>(hm::ecs::World::Default()));
    });
}

// ---- Registration ----

void RegisterCoreUiModules() {
    using Velloran::Install::ModuleRegistry;
    // The names are what assets write as their "type", as in {"type": "LocationModule"}. Changing
    // a string here breaks the assets that use it, while renaming the class alone does not.
    ModuleRegistry::Register<GameMainModule>("GameMainModule");
    ModuleRegistry::Register<MainMenuModule>("MainMenuModule");
    ModuleRegistry::Register<LocationModule>("LocationModule");
    ModuleRegistry::Register<DropMenuModule>("DropMenuModule");
    ModuleRegistry::Register<CurrenciesModule>("CurrenciesModule");
    ModuleRegistry::Register<HardCurrencyModule>("HardCurrencyModule");
    ModuleRegistry::Register<SettingsMenuModule>("SettingsMenuModule");
    ModuleRegistry::Register<StatsMenuModule>("StatsMenuModule");
    ModuleRegistry::Register<DailyMissionsMenuModule>("DailyMissionsMenuModule");
    ModuleRegistry::Register<OfflineRewardModule>("OfflineRewardModule");
    ModuleRegistry::Register<GraveyardMenuModule>("GraveyardMenuModule");
}

void RegisterCoreUiComponents(hm::engine::ComponentRegistry& components) {
    // Components bring their own type name, so the name that scenes refer to is kept in one place
    // with the class.
    components.Register<ECS::Code::Chests::ChestUnlockingControl>(ECS::Code::Chests::ChestUnlockingControl::kTypeName);
    components.Register<Widgets::LinkButtonWidget>(Widgets::LinkButtonWidget::kTypeName);
}

}  // namespace BWK::Hollowmere::UI::Code

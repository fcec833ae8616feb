#pragma once
// The installer modules of the root flow, the shared widgets, the drop screens and the menu
// screens. Each registers one state factory per widget type it serves, in its Install, in the
// order below; a screen that is not built yet gets a placeholder state (PendingScreens.h). View
// template fields (names ending in "View") name templates of assets/views (UiViewTemplates).
// Every Initialize completes at once.
//
//   module (asset type)        kind       dependencies              registers, in order
//   GameMainModule             singleton  dropSystemModule          the manual chest builder; the five
//                                                                   purchase buttons, the app flow, alert,
//                                                                   processing, loading, not-enough-gems,
//                                                                   reveals, subscription, rate-us, limited
//                                                                   offer reveal, overlay, boost parameters,
//                                                                   location drop window
//   MainMenuModule             plain      none                      the shared game state; the main menu's
//                                                                   widgets (the tab among them), the level
//                                                                   start, the abandon confirmation and the
//                                                                   way back to the city (optional fields
//                                                                   "interstitial", "backToCityEvent"), and,
//                                                                   until their own modules exist, the
//                                                                   champion, leaderboard and advert-offer
//                                                                   widgets
//   CurrenciesModule           plain      dropSystemModule          sets Currencies(); the counter and the
//                                                                   panel; the currency builders and handler
//   HardCurrencyModule         plain      dropSystemModule          sets HardCurrencies(); the hard-currency
//                                                                   handler and builder; the gems counter
//   SettingsMenuModule         singleton  field "dependencies"      the settings screen
//   StatsMenuModule            plain      none                      the stats screens (statsView,
//                                                                   statsElementView, units,
//                                                                   zombieCards)
//   DailyMissionsMenuModule    plain      none                      the daily mission screens
//   OfflineRewardModule        plain      dropSystemModule          the offline reward screens
//                                                                   (offlineRewardView,
//                                                                   rewardCurrencyView,
//                                                                   offlineRewardSystem,
//                                                                   currenciesModel)
//   GraveyardMenuModule        plain      none                      nothing
// (LocationModule and DropMenuModule: ui/app/location.) Orders are NormalPriority; DropMenu,
// Settings and DailyMissions read an "order" field.
//
// A module whose dropSystemModule reference is missing fails its Install; the composition root
// logs it and goes on.

#include <string>
#include <vector>

#include "battle/field/levelmap/LevelMapSystem.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "meta/missions/DailyMissionsInitializer.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/reactive/Computed.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/modules/GameState.h"
#include "ui/app/modules/UiModule.h"
#include "ui/features/constructions/ConstructionOverlays.h"
#include "ui/menu/main_menu/MainMenuInputs.h"

namespace hm::engine {
class ComponentRegistry;
}
namespace BWK::Hollowmere::ECS::Code::Camera {
class CameraMovementSystem;
}
namespace BWK::Hollowmere::ECS::Code::RateUs {
class RateUsSystem;
}

namespace BWK::Hollowmere::UI::Code {


class GameMainModule final : public UiModule<Velloran::Install::SingletonScriptableModule<GameMainModule>> {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_ = nullptr;
    std::string okAlertView_, processingView_, overlayView_, locationDropWindowView_, loadingView_;
    std::string unitRevealView_, bossRevealView_, notEnoughGemsView_;
    std::string boostParameterView_, upgradeBoostParameterView_;
    std::string subscriptionView_, limitedOfferRevealView_;
    ECS::Code::Camera::CameraMovementSystem* cameraMovementSystem_ = nullptr;
    std::string rateUsView_;
    ECS::Code::RateUs::RateUsSystem* rateUsSystem_ = nullptr;
    Widgets::AppFlowState::Setup appFlow_;
};

class MainMenuModule final : public PlainUiModule {
public:
    static constexpr const char* kGameStateName = "BWK.Hollowmere.UI.Code.MainMenuModule::gameState";

    struct Setup {
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Skerrow::Globals::GlobalVariableBool* cityLoaded = nullptr;
        // Whether the level map is open (LevelMapSystem::StartedLevelMap).
        std::function<bool()> startedLevelMap{};
        // The level start's: the current location's key and the level map; without a location
        // the level start is not registered.
        Skerrow::Globals::GlobalVariableString* location = nullptr;
        ECS::Code::LevelMap::LevelMapSystem* levelMapSystem = nullptr;
        // The back-to-city flow's: show an interstitial on the way (none: no), the event it raises.
        Skerrow::Globals::GlobalVariableBool* interstitial = nullptr;
        ECS::Code::LevelMap::BackToCityEvent* backToCityEvent = nullptr;
    };

    MainMenuModule() = default;
    explicit MainMenuModule(Setup setup) : setup_(std::move(setup)) {}

    // Battle while a level runs, else LevelMap while the level map is open, else City while the
    // city is loaded, else Loading; empty before Install.
    const hm::reactive::Computed<ECS::Code::GameState>& GameState() const { return gameState_; }
    static ECS::Code::GameState ComputeGameState(bool levelRunning, bool startedLevelMap, bool cityLoaded);

    // What the main menu's states read; complete after ReadSettings, except the game state
    // (Install).
    const Widgets::MainMenuInputs& Inputs() const { return inputs_; }

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    void ReadInputs(hm::engine::AssetReader& reader);

    Setup setup_;
    Widgets::MainMenuInputs inputs_;
    std::string mainMenuView_, headerView_, zombieTypeView_, levelMapLabelView_, unitNameView_;
    std::string bonusChestView_;  // empty: no bonus chest animation
    std::string megaKnightStatusView_;  // "": the champion status marker stays a placeholder
    bool readInputs_ = false;  // the asset named the HUD's inputs (a module made in code may not)
    std::string bottomMenuTabView_;
    std::string constructionUpgradeView_;  // empty: the asset names no construction upgrade screen
    Widgets::ConstructionOverlayInputs overlays_;  // no spawn system or model: the overlays stay pending
    hm::reactive::Computed<ECS::Code::GameState> gameState_;
};

class CurrenciesModule final : public PlainUiModule {
public:
    // The installed module's model; null before its Install.
    static ECS::Code::Currencies::CurrenciesModel* Currencies() { return currencies_; }
    static void ResetForTests() { currencies_ = nullptr; }

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    inline static ECS::Code::Currencies::CurrenciesModel* currencies_ = nullptr;
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    ECS::Code::Currencies::CurrenciesModel* model_ = nullptr;
    ECS::Code::Currencies::CurrencyAddEvent* currencyAddEvent_ = nullptr;
    std::string currencyLimitedView_, currencyUnlimitedView_;
};

class HardCurrencyModule final : public PlainUiModule {
public:
    // The installed module's model; null before its Install.
    static ECS::Code::Currencies::HardCurrenciesModel* HardCurrencies() { return hardCurrencies_; }
    static void ResetForTests() { hardCurrencies_ = nullptr; }

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    inline static ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_ = nullptr;
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    ECS::Code::Currencies::HardCurrenciesModel* model_ = nullptr;
    std::string hardCurrencyView_;
};

// Fields: "settingsView" (template), "levelRunning", "musicEnabled", "soundEnabled",
// "vibrationEnabled" (global bools), "publisherLinks" (the terms and privacy pages),
// "privacyRightsPage" (the do-not-sell page's address); Install fails without "settingsView".
// Installed, its music flag is what the music player follows (MusicSwitcher).
class SettingsMenuModule final : public UiModule<Velloran::Install::SingletonScriptableModule<SettingsMenuModule>> {
public:
    ~SettingsMenuModule() override;

    // The settings' switches; null when the asset names none.
    Skerrow::Globals::GlobalVariableBool* MusicEnabled() const { return musicEnabled_; }
    Skerrow::Globals::GlobalVariableBool* SoundEnabled() const { return soundEnabled_; }
    Skerrow::Globals::GlobalVariableBool* VibrationEnabled() const { return vibrationEnabled_; }

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::string settingsView_;
    Skerrow::Globals::GlobalVariableBool* levelRunning_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* musicEnabled_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* soundEnabled_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* vibrationEnabled_ = nullptr;
    std::string termsOfServiceUrl_, privacyPolicyUrl_, privacyRightsUrl_;
    bool musicSourceInstalled_ = false;
};

class StatsMenuModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::string statsView_, statsElementView_;
    const ECS::Code::Units::UnitsModel* units_ = nullptr;
    const ECS::Code::ZombieCollection::ZombieCardsModel* zombieCards_ = nullptr;
};

class DailyMissionsMenuModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::string dailyMissionsView_, taskView_, timeLeftView_, streakView_;
    ECS::Code::DailyMissions::DailyMissionsInitializer* dailyMissions_ = nullptr;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_ = nullptr;
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition> brainsKeyDrop_, bloodKeyDrop_, bonesKeyDrop_, streakDrop_;
};

class OfflineRewardModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::string offlineRewardView_, rewardCurrencyView_;
    ECS::Code::OfflineBank::OfflineRewardSystem* offlineRewardSystem_ = nullptr;
    const ECS::Code::Currencies::CurrenciesModel* currenciesModel_ = nullptr;
};

class GraveyardMenuModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext&) override {}
};

// Makes the module types of this file and of ui/app/location type names module assets can give,
// and the scene components of the shared widgets ("ChestUnlockingControl", "LinkButtonWidget")
// component types of `components`.
void RegisterCoreUiModules();
void RegisterCoreUiComponents(hm::engine::ComponentRegistry& components);

}  // namespace BWK::Hollowmere::UI::Code

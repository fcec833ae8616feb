#pragma once
// The root of the whole user interface. `AppFlowState` is the root flow: its navigator is the
// game's root navigator, on which every screen, popup and flow is pushed, and its `Run` is the
// main loop:
//
//   start      1 "main_menu" in place of the whole stack; 2 "force_update" (never popped) while an
//              update is required; 3 "drop_unlocking_flow" while drops wait; 4 the run's set of
//              revealed unit keys; 5 "offline_rewards" while an offline reward waits;
//   per level  6 (the state's lifetime ended: return) 7 "store_limited_offer_reveal_flow" for newly
//              visible offers; 8 wait for `unitWasSpawned` and `levelLoaded`; 9 "offline_rewards";
//              10 "boss_reveal" for the whole list unless the level already runs; 11 "unit_reveal"
//              once per unit key and run of the app; 12 `levelRunning` = true; 13 wait for
//              `levelCompleted`; 14 wait until only the main menu is shown; 15 the ending, first
//              match: time over with humans left → "level_failed_time_over_flow"; abandoned →
//              "back_to_city_flow"; else "rate_us" when due, 0.5 s of game time,
//              "level_completed_flow"; 16 again from 6.
//
// A failure in a step is logged ("Main loop step failed: <what>") and the loop recovers instead
// of ending: it closes every screen above the main menu, loads the city when a level was loaded
// and goes on from step 6, so later levels still end. Cancellation (the state disposed) ends it.
// The flows that end a level log and swallow their own failures: one that ends with the level
// still running (`levelRunning` set) counts as a failed step, so the city comes back.
//
// Screens reach the state with `AppFlowState::Of(context)` and start everything through its
// operations (routes as in the table of AppFlowRoutes.cpp). A route whose screen is not built yet
// shows a `RoutePlaceholderPage` naming the screen; its Continue pops the route.
//
// Some collaborators are optional (`Setup`): the limited offers' reveal, the forced-update
// decision and the rate-us flag; missing, they reveal nothing, never require an update and are
// never due.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/BuildContext.h"
#include "platform/ui/core/Key.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/navigation/Route.h"
#include "ui/app/constructions/IConstructionFlowHost.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/IStoreNavigation.h"
#include "ui/app/upgrades/IHardUpgradeFlowHost.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
class ConstructionSelectSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class AppFlow final : public StatefulFlowWidget {
public:
    AppFlow() = default;
    // The main-menu page; empty: `MainMenuWidget` (tests hand a page of their own).
    explicit AppFlow(hm::ui::WidgetBuilder mainMenuPage) : MainMenuPage(std::move(mainMenuPage)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AppFlow>(); }

    hm::ui::WidgetBuilder MainMenuPage{};
};

class AppFlowState final : public FlowState<AppFlow>, public IStoreNavigation, public IDropFlowHost, public IConstructionFlowHost,
                           public IHardUpgradeFlowHost {
public:
    using Drop = Velloran::DropSystem::Drop;
    using DropSourceType = Velloran::DropSystem::DropSourceType;
    using GlobalBool = Skerrow::Globals::GlobalVariableBool;

    static constexpr double kCompletionDelay = 0.5;      // seconds of game time before the level-completion flow
    static constexpr double kStoreScrollDelay = 0.1;     // seconds of game time before the store scrolls
    static constexpr int kStoreWaitFrames = 600;         // frames ShowStoreAndScrollTo waits for the store at most
    static constexpr float kHeaderHeight = 80;           // layout units below the safe area
    static constexpr float kShopHeight = 760;            // layout units: the shop's dialog, collapsed
    static constexpr float kConstructionUpgradeHeight = 860;  // layout units: that screen's dialog, collapsed

    struct Setup {
        Skerrow::Globals::GlobalVariableListString* levelRevealedUnits = nullptr;
        Skerrow::Globals::GlobalVariableListString* levelRevealedBosses = nullptr;
        GlobalBool* levelCompleted = nullptr;
        GlobalBool* unitWasSpawned = nullptr;
        GlobalBool* levelRunning = nullptr;
        GlobalBool* levelFailedTimeOver = nullptr;
        GlobalBool* needToShowRateUs = nullptr;  // optional
        GlobalBool* hasOfflineReward = nullptr;
        GlobalBool* levelLoaded = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentHumansCount = nullptr;
        Velloran::DropSystem::GlobalVariableListPendingDrop* pendingDrops = nullptr;
        std::function<std::vector<std::string>()> revealStoreItems{};  // optional: newly visible limited offers
        std::function<bool()> shouldPerformForceUpdate{};               // optional
        std::function<void()> showAppUpdate{};                          // optional: the forced update's OK
        const ECS::Code::Construction::ConstructionsModel* constructionsModel = nullptr;  // held, not read
        ECS::Code::Construction::ConstructionSelectSystem* constructionSelectSystem = nullptr;  // optional
        // Loads the city after a failed step; empty: LocationModule.
        std::function<hm::tasks::Task<>()> backToCity{};
        // Optional: after the reveals sent the camera to their units, brings it back to the
        // level's framing of its town before the level runs.
        std::function<hm::tasks::Task<>(hm::reactive::Lifetime)> frameLevel{};
    };

    explicit AppFlowState(Setup setup);
    ~AppFlowState() override;

    static AppFlowState* Of(const hm::ui::BuildContext& context);

    bool WillAbandonLevel() const { return willAbandonLevel_; }
    const hm::ui::GlobalKey<hm::ui::State>& StoreKey() const { return storeKey_; }

    // ---- Operations (see AppFlowRoutes.cpp) ----
    void TryShowStartLevel(std::string locationKey);
    void StartLevel(std::string locationKey);
    void ConfirmAbandonLevel();
    void LeaveLevel();
    hm::tasks::Task<std::any> ShowRateUs();
    hm::tasks::Task<std::any> ShowOfflineReward();
    void ShowAdOffer(std::string adOfferKey, Drop drop);
    hm::tasks::Task<std::any> InitiatePurchase(std::string storeItemKey, std::vector<Drop> drops);
    void InitiateCurrencyPurchase(std::string currenciesStoreItemKey, std::vector<Drop> drops);
    void InitializeHardUpgradePurchase(std::string hardUpgradeKey) override;
    void InitiateBeginConstruction(std::string constructionKey);
    hm::tasks::Task<> InitiateFinishConstructionPurchase(std::string constructionKey) override;
    void ShowPurchasesRestore();
    hm::tasks::Task<std::any> ShowSubscription();
    void ShowStats();
    void ShowSettings();
    void ShowStore();
    hm::tasks::Task<> ShowStoreAndScrollTo(std::string key) override;
    void ShowShop();
    void ShowDailyMissions();
    void ShowLeaderboard();
    void ShowDisplayNameInput(std::function<void()> onSuccess);
    void ShowLoginAlert();
    void ShowLeaderboardResults();
    void ShowMegaKnightInventory();
    void ShowMegaKnightRevive();
    void ShowSelectHero();
    void ShowZombieCardCollection();
    void ShowZombieCardUpgrade();
    void ShowUnitDrop(bool watchAd, Drop drop, std::string dropGuid) override;
    void ShowEventDrops(std::vector<Drop> drops) override;
    void ShowLocationDropWindow(Drop drop) override;
    void ShowConstructionUpgrade(std::string constructionKey);

    void QueuePendingDrop(Drop drop, DropSourceType sourceType, std::string sourceName,
                          std::optional<std::string> sourceKey) override;
    void OnConstructionSelected(const std::string& constructionKey);

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<> Start();
    hm::tasks::Task<> LevelLoop();
    hm::tasks::Task<> Recover();
    // Throws when the ending flow behind `route` left the level running.
    void RequireCityBack(const char* route) const;
    hm::tasks::Task<std::any> Push(hm::ui::RoutePtr route);
    int ScreenCount() const;

    // Route builders (AppFlowRoutes.cpp).
    hm::ui::RoutePtr BuildMainMenuRoute();
    hm::ui::RoutePtr BuildStartLevelRoute(std::string locationKey);
    hm::ui::RoutePtr BuildPlaceholderRoute(std::string name, hm::ui::ModalType modal, float in, float out, std::string screen);
    hm::ui::RoutePtr BuildBossRevealRoute(std::vector<std::string> unitKeys);
    hm::ui::RoutePtr BuildUnitRevealRoute(std::string unitKey);
    hm::ui::RoutePtr BuildLevelCompletedRoute();
    hm::ui::RoutePtr BuildLevelFailedTimeOverRoute();
    hm::ui::RoutePtr BuildBackToCityRoute();
    hm::ui::RoutePtr BuildForceUpdateAlertRoute();
    hm::ui::RoutePtr BuildLimitedOfferRevealRoute(std::vector<std::string> storeItemKeys);
    // A slide-over "name" (popup, transparent, below the header) holding `page` in a dismissible
    // dialog of `height`; dismissing it pops the route.
    hm::ui::RoutePtr BuildSlideOverDialog(std::string name, float height,
                                          std::function<hm::ui::WidgetPtr(std::function<void()> pop)> page);
    hm::ui::RoutePtr BuildSlideOverPlaceholder(std::string name, hm::ui::ModalType modal, bool transparent, std::string screen,
                                              bool belowHeader);

    Setup setup_;
    bool willAbandonLevel_ = false;
    std::set<std::string> revealedUnits_;
    hm::ui::GlobalKey<hm::ui::State> storeKey_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

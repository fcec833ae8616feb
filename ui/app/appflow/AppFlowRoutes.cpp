// The root flow's routes and its public operations.
//
//   route                              modal        kind, in / out (s)        page
//   "main_menu"                        full screen  fade 0.2 / 0.2           the main menu (never popped)
//   "rate_us"                          full screen  fade 0.2 / 0.2           RateUsWidget
//   "offline_rewards"                  popup        fade 0.2 / 0.2           OfflineRewardWidget
//   "boss_reveal", "unit_reveal"       popup        fade 0.5 / 0.5           BossRevealWidget, UnitRevealWidget
//   "store_limited_offer_reveal_flow"  full screen  fade 0.2 / 0.2           StoreLimitedOfferRevealFlow
//   "level_completed_flow"             full screen  fade 0.2 / 0.2           LevelCompletionFlow
//   "level_failed_time_over_flow"      popup        fade 0.2 / 0.2           LevelFailTimeOverFlow
//   "back_to_city_flow"                popup        fade 0.2 / 0.2           BackToCityFlow
//   "confirm_abandon_level"            popup        fade 0.2 / 0.2           ConfirmAbandonLevelFlow (OK: LeaveLevel)
//   "start_level_flow"                 popup        fade 0.2 / 0.2           StartLevelFlow(location key)
//   "hard_upgrade_purchase_flow"       popup        fade 0.2 / 0.2           HardUpgradePurchaseFlow(key)
//   "begin_construction_flow", "finish_construction_flow"  popup  fade 0.1 / 0.1  the construction flows(key)
//   "force_update" (never popped), "login_alert", "ad_offer_flow" (AdOfferFlow), "store_purchase_flow", "store_currency_purchase_flow",
//   "store_purchases_restore", "subscription", "mega_knight_revive_flow",
//   "unit_drop", "event_drop"          popup        fade 0.2 / 0.2
//   "stats", "settings", "display_name_input", "leaderboard_results"
//                                      popup        fade 0.1 / 0.1           StatsWidget, SettingsWidget,
//                                                                            DisplayNameInputWidget, LeaderboardResultsWidget
//   "location_drop_window"             full screen  fade 0.2 / 0.2           LocationDropWindowWidget(drop)
//   "shop", "construction_upgrade"     popup        slide-over, transparent, below the header, in a dismissible
//                                                   dialog 760 / 860 high   ShopWidget, ConstructionUpgradeWidget(key)
//   "daily_missions"                   popup        slide-over, transparent, below the header
//   "store"                            popup        slide-over, opaque, below the header (key: StoreKey)   StoreWidget
//   "leaderboard", "mega_knight_inventory", "zombie_card_collection"  full screen  slide-over, opaque
//                                      (the leaderboard below the header)
//   "select_hero", "zombie_card_upgrade"  full screen  slide-right 0.2 / 0.2
//
// Screens not built yet show a RoutePlaceholderPage naming them; its Continue pops the route.

#include "ui/app/appflow/AppFlow.h"
#include "ui/app/appflow/RoutePlaceholder.h"
#include "ui/app/alerts/AlertFlows.h"
#include "ui/menu/rate_us/RateUsWidget.h"
#include "ui/app/adoffers/AdOfferFlow.h"

#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/WaitUntil.h"
#include "platform/ui/layout/Dialogs.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/constructions/ConstructionRoutes.h"
#include "ui/app/drops/DropRoutes.h"
#include "ui/app/levelend/LeaveLevelFlows.h"
#include "ui/app/levelend/LevelCompletionFlow.h"
#include "ui/app/levelend/LevelFailTimeOverFlow.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/upgrades/HardUpgradeRoutes.h"
#include "ui/features/cards/ZombieCardWidgets.h"
#include "ui/app/champion/MegaKnightReviveFlow.h"
#include "ui/features/champion/MegaKnightWidgets.h"
#include "ui/features/leaderboard/LeaderboardWidgets.h"
#include "ui/features/shop/ShopWidgets.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"
#include "ui/app/reveals/RevealScreens.h"
#include "ui/app/store/StoreFlows.h"
#include "ui/app/store/StoreLimitedOfferReveal.h"
#include "ui/app/store/SubscriptionScreen.h"
#include "ui/features/store/StoreStates.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"
#include "ui/menu/offline/OfflineRewardWidgets.h"
#include "ui/menu/daily_missions/DailyMissionsWidgets.h"
#include "ui/menu/settings/SettingsWidget.h"
#include "ui/menu/stats/StatsWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::ui::ModalType;
// The same tag as in AppFlow.cpp, so the main loop and the operations log under one name. Both
// constants sit in unnamed namespaces and do not clash.
constexpr const char* kTag = "AppFlowState";
// Compared exactly and case-sensitively with the key given to ShowStoreAndScrollTo. Another key,
// even "gems", selects the currencies section.
constexpr const char* kGemsSection = "Gems";
constexpr float kStoreScrollDuration = 0.3f;  // seconds of real time
// kRevealFade also paces the main loop: LevelLoop waits until a popped reveal has finished fading
// out, so each reveal holds back the next step by about half a second after it closes.
constexpr float kFlowFade = 0.2f, kSmallFade = 0.1f, kSlideRight = 0.2f, kRevealFade = 0.5f;  // seconds

// A page under the menu header (the slide-over shows the header with it).
hm::ui::WidgetPtr BelowHeader(hm::ui::WidgetPtr page) {
    // Only the top inset is set, the others keep their defaults. The page starts 80 layout units
    // lower, which leaves that strip to the header.
    return std::make_shared<hm::ui::Padding>(hm::ui::Insets{.top = AppFlowState::kHeaderHeight}, std::move(page));
}

}  // namespace

// The bottom of the stack. Start and Recover install it with ReplaceAll, and no close callback is
// wired here. LevelLoop takes a screen count of 1 to mean that this route is alone, so a second
// permanent route under it would keep a level from ever reaching its ending.
hm::ui::RoutePtr AppFlowState::BuildMainMenuRoute() {
    // The builder is copied out of the widget, so the route's closure depends neither on this
    // state nor on the widget when it builds the page later.
    const hm::ui::WidgetBuilder page = Widget().MainMenuPage;
    return std::make_shared<FadeRoute>(
        hm::ui::RouteSettings{"main_menu", ModalType::Fullscreen},
        [page](hm::ui::BuildContext& context) -> hm::ui::WidgetPtr {
            return page ? page(context) : std::make_shared<MainMenuWidget>();
        },
        kFlowFade, kFlowFade);
}

hm::ui::RoutePtr AppFlowState::BuildStartLevelRoute(std::string locationKey) {
    // The page has to close the route that holds it, yet that route does not exist while its
    // builder is being written. WithOwnRoute supplies the handle `own` for this, and PopOwn turns
    // it into the close callback. The outer lambda may capture by reference because it makes the
    // route that this call returns; the inner one runs later, when the page is built, and so must
    // copy what it needs.
    return WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<FadeRoute>(
            hm::ui::RouteSettings{"start_level_flow", ModalType::Popup},
            [own, locationKey](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto flow = std::make_shared<StartLevelFlow>(locationKey);
                flow->OnComplete = PopOwn(own);
                return flow;
            },
            kFlowFade, kFlowFade);
    });
}

hm::ui::RoutePtr AppFlowState::BuildPlaceholderRoute(std::string name, ModalType modal, float in, float out, std::string screen) {
    return OwnFadeRoute({std::move(name), modal}, in, out, [screen](const OwnRoutePtr& own) {
        auto page = std::make_shared<RoutePlaceholderPage>(screen);
        page->OnContinue = PopOwn(own);
        return page;
    });
}

// One route shows the whole list, whereas units get a route each. LevelLoop keeps the returned
// pointer after the pop to read the route's animation status, so it must push this very object and
// not build a second one.
hm::ui::RoutePtr AppFlowState::BuildBossRevealRoute(std::vector<std::string> unitKeys) {
    return OwnFadeRoute({"boss_reveal", ModalType::Popup}, kRevealFade, kRevealFade, [unitKeys](const OwnRoutePtr& own) {
        auto reveal = std::make_shared<BossRevealWidget>(unitKeys);
        reveal->OnClose = PopOwn(own);
        return reveal;
    });
}

// Does not check whether the unit was shown before: LevelLoop does that by inserting the key into
// revealedUnits_ and skipping keys already there. For units a, b, a it builds two routes.
hm::ui::RoutePtr AppFlowState::BuildUnitRevealRoute(std::string unitKey) {
    return OwnFadeRoute({"unit_reveal", ModalType::Popup}, kRevealFade, kRevealFade, [unitKey](const OwnRoutePtr& own) {
        auto reveal = std::make_shared<UnitRevealWidget>(unitKey);
        reveal->OnClose = PopOwn(own);
        return reveal;
    });
}

// LevelLoop awaits this flow's pop and then requires levelRunning to be false. The flow therefore
// has to finish the level before it closes, or the step counts as failed and Recover loads the
// city.
hm::ui::RoutePtr AppFlowState::BuildLevelCompletedRoute() {
    return OwnFlowFadeRoute<LevelCompletionFlow>({"level_completed_flow", ModalType::Fullscreen}, kFlowFade, kFlowFade);
}

// LevelLoop tests for this ending first, so it wins over an abandon request made in the same
// level. With no humans left the time-over flag alone does not lead here.
hm::ui::RoutePtr AppFlowState::BuildLevelFailedTimeOverRoute() {
    return OwnFlowFadeRoute<LevelFailTimeOverFlow>({"level_failed_time_over_flow", ModalType::Popup}, kFlowFade, kFlowFade);
}

// Reached only through willAbandonLevel_, which LevelLoop clears after the pop. As with the
// completion flow, levelRunning must be false by then.
hm::ui::RoutePtr AppFlowState::BuildBackToCityRoute() {
    return OwnFlowFadeRoute<BackToCityFlow>({"back_to_city_flow", ModalType::Popup}, kFlowFade, kFlowFade);
}

hm::ui::RoutePtr AppFlowState::BuildSlideOverPlaceholder(std::string name, ModalType modal, bool transparent, std::string screen,
                                                         bool belowHeader) {
    return WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{std::move(name), modal},
            [own, screen, belowHeader](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<RoutePlaceholderPage>(screen);
                page->OnContinue = PopOwn(own);
                return belowHeader ? BelowHeader(page) : page;
            },
            transparent);
    });
}

// ---- Operations ----

void AppFlowState::TryShowStartLevel(std::string locationKey) {
    // The main menu itself counts as one screen. With a depth of 1 the flow opens; with 2, such as
    // the menu and the settings, the request is logged and dropped, not queued. Before the
    // navigator exists the count is 0, so the check passes and Push throws.
    if (ScreenCount() > 1) {
        hm::core::Log::Error(kTag, "Trying to show StartLevelFlow over other flow");
        return;
    }
    StartLevel(std::move(locationKey));
}

// Has no check of its own and opens over whatever is on top; TryShowStartLevel is the guarded way
// in. Forget means the caller does not wait for the flow to close. Push is not a coroutine, so a
// navigator that is not built yet throws here at once and not inside the forgotten task.
void AppFlowState::StartLevel(std::string locationKey) { Push(BuildStartLevelRoute(std::move(locationKey))).Forget(); }

// The opener is read before the confirmation is pushed, since afterwards the top route would be
// the confirmation itself. With only the menu open there is no opener, and the menu is never taken
// for one.
void AppFlowState::ConfirmAbandonLevel() {
    // The screen the confirmation was opened from (the settings popup) closes once the level is
    // left, so the loop finds only the main menu and goes back to the city.
    const std::weak_ptr<hm::ui::Route> opener = ScreenCount() > 1 ? FlowNavigator()->TopRoute() : nullptr;
    // Runs when the player confirms. LeaveLevel pops the top route, which is the confirmation, and
    // then the opener is popped by its pointer. From menu, settings and confirmation the depth
    // goes from 3 to 2 to 1, and 1 is what LevelLoop waits for.
    const std::function<void()> leave = [this, opener] {
        LeaveLevel();
        // The weak pointer does not keep the opener alive. If that route is already gone, lock
        // gives null and nothing more is popped, so an unrelated screen is not closed in its
        // place.
        if (const hm::ui::RoutePtr route = opener.lock(); route && FlowNavigator()) FlowNavigator()->Pop(route);
    };
    Push(OwnFlowFadeRoute<ConfirmAbandonLevelFlow>({"confirm_abandon_level", ModalType::Popup}, kFlowFade, kFlowFade, leave)).Forget();
}

// Ends the level from the player's side without loading anything: it only raises the two flags
// LevelLoop reads and closes one screen. The city is loaded later, by the ending the loop picks.
void AppFlowState::LeaveLevel() {
    setup_.levelCompleted->SetValue(true);
    // Must be set before the pop. Once only the menu is left, LevelLoop chooses the ending, and
    // without this flag it would take the level-completed branch.
    willAbandonLevel_ = true;
    // Pops whatever is on top, so the calling screen has to be the top one. Other screens above
    // the menu stay and hold the loop back until they close too.
    FlowNavigator()->Pop();
}

// Does not look at needToShowRateUs; LevelLoop does before calling. The returned task finishes
// when the route is popped, which keeps the completion delay and flow from starting under this
// page.
hm::tasks::Task<std::any> AppFlowState::ShowRateUs() {
    return Push(OwnFadeRoute({"rate_us", ModalType::Fullscreen}, kFlowFade, kFlowFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<RateUsWidget>();
        page->OnClose = PopOwn(own);
        return page;
    }));
}

// Never popped: its OK quits the game, and without that nothing may go on under it.
hm::ui::RoutePtr AppFlowState::BuildForceUpdateAlertRoute() {
    // Copied so that the builder holds the callback itself and not this state.
    const std::function<void()> update = setup_.showAppUpdate;
    // The route handle is left unnamed because no close callback is wired. Start awaits this
    // route's task, so waiting drops, the offline reward and the first level stay behind it.
    return OwnFadeRoute({"force_update", ModalType::Popup}, kFlowFade, kFlowFade,
                        [update](const OwnRoutePtr&) { return std::make_shared<ForceUpdateFlow>(update); });
}

// Shows the reward without checking that one waits. Both callers, Start and LevelLoop, test
// hasOfflineReward first and then wait for the pop, so the level does not begin under the popup.
hm::tasks::Task<std::any> AppFlowState::ShowOfflineReward() {
    return Push(OwnFadeRoute({"offline_rewards", ModalType::Popup}, kFlowFade, kFlowFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<OfflineRewardWidget>();
        page->OnClose = PopOwn(own);
        return page;
    }));
}

void AppFlowState::ShowAdOffer(std::string adOfferKey, Drop drop) {
    Push(OwnFlowFadeRoute<AdOfferFlow>({"ad_offer_flow", ModalType::Popup}, kFlowFade, kFlowFade, std::move(adOfferKey), std::move(drop)))
        .Forget();
}

// Returns the route's task, unlike InitiateCurrencyPurchase, so a caller can wait until the
// purchase flow has closed.
hm::tasks::Task<std::any> AppFlowState::InitiatePurchase(std::string storeItemKey, std::vector<Drop> drops) {
    return Push(OwnFlowFadeRoute<StorePurchaseFlow>({"store_purchase_flow", ModalType::Popup}, kFlowFade, kFlowFade,
                                                    std::move(storeItemKey), std::move(drops)));
}

void AppFlowState::InitiateCurrencyPurchase(std::string currenciesStoreItemKey, std::vector<Drop> drops) {
    Push(OwnFlowFadeRoute<StoreCurrencyPurchaseFlow>({"store_currency_purchase_flow", ModalType::Popup}, kFlowFade, kFlowFade,
                                                     std::move(currenciesStoreItemKey), std::move(drops)))
        .Forget();
}

void AppFlowState::InitializeHardUpgradePurchase(std::string hardUpgradeKey) {
    Push(HardUpgradeRoutes::BuildHardUpgradePurchaseFlow(std::move(hardUpgradeKey))).Forget();
}

void AppFlowState::InitiateBeginConstruction(std::string constructionKey) {
    Push(ConstructionRoutes::BuildBeginConstructionFlow(std::move(constructionKey))).Forget();
}

// The key is taken by value so that the coroutine frame owns it for as long as the body needs it.
// The route's std::any result is dropped: the host interface promises only that the flow has
// closed.
hm::tasks::Task<> AppFlowState::InitiateFinishConstructionPurchase(std::string constructionKey) {
    hm::tasks::Task<std::any> popped = Push(ConstructionRoutes::BuildFinishConstructionPurchase(std::move(constructionKey)));
    co_await popped;
}

void AppFlowState::ShowPurchasesRestore() {
    Push(OwnFlowFadeRoute<StorePurchasesRestoreFlow>({"store_purchases_restore", ModalType::Popup}, kFlowFade, kFlowFade)).Forget();
}

hm::tasks::Task<std::any> AppFlowState::ShowSubscription() {
    return Push(OwnFadeRoute({"subscription", ModalType::Popup}, kFlowFade, kFlowFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<SubscriptionWidget>();
        page->OnClose = PopOwn(own);
        return page;
    }));
}

// LevelLoop calls this only with a non-empty list and waits for the pop before it begins waiting
// for the level to be ready.
hm::ui::RoutePtr AppFlowState::BuildLimitedOfferRevealRoute(std::vector<std::string> storeItemKeys) {
    return OwnFlowFadeRoute<StoreLimitedOfferRevealFlow>({"store_limited_offer_reveal_flow", ModalType::Fullscreen}, kFlowFade,
                                                         kFlowFade, std::move(storeItemKeys));
}

void AppFlowState::ShowStats() {
    Push(OwnFadeRoute({"stats", ModalType::Popup}, kSmallFade, kSmallFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<StatsWidget>();
        page->OnClose = PopOwn(own);
        return page;
    })).Forget();
}

// While this popup is open the screen count is at least 2: TryShowStartLevel refuses, and a level
// that has completed does not go on to its ending until the popup closes.
void AppFlowState::ShowSettings() {
    Push(OwnFadeRoute({"settings", ModalType::Popup}, kSmallFade, kSmallFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<SettingsWidget>();
        page->OnClose = PopOwn(own);
        return page;
    })).Forget();
}

void AppFlowState::ShowStore() {
    // ShowStoreAndScrollTo finds the mounted store through storeKey_, so the page must be built
    // with this key. A page made without it would never be found, and the wait there would run to
    // its limit.
    const hm::ui::GlobalKey<hm::ui::State> key = storeKey_;
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{"store", ModalType::Popup},
            [own, key](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = hm::ui::Keyed<StoreWidget>(key);
                page->OnClose = PopOwn(own);
                return BelowHeader(page);
            },
            /*transparent=*/false);
    })).Forget();
}

// The store never opening must not hang its caller (the not-enough-gems popup waits on it): each
// wait gives up after kStoreWaitFrames frames. "Gems" scrolls to the gems header, "Currencies" to
// the currency shop's; a section the store does not show is logged and nothing scrolls.
hm::tasks::Task<> AppFlowState::ShowStoreAndScrollTo(std::string key) {
    // A store that is already mounted is reused, not pushed a second time. After a push the key
    // has no state until the page is built, hence the polling below.
    if (storeKey_.CurrentState() == nullptr) ShowStore();
    const hm::ui::GlobalKey<hm::ui::State> store = storeKey_;
    // The key is typed for the base state, so the cast is needed to reach the store's own keys. It
    // gives null both when nothing is mounted and when the state is of another type.
    const auto storeState = [store] { return dynamic_cast<StoreState*>(store.CurrentState()); };
    // Looks the section up afresh on each call, since the store can appear or vanish between
    // frames. Null means that the store or the section is not mounted.
    const auto section = [storeState, key]() -> hm::ui::State* {
        StoreState* state = storeState();
        if (!state) return nullptr;
        return (key == kGemsSection ? state->GemsHeaderKey() : state->CurrenciesKey()).CurrentState();
    };
    int frames = 0;
    // The order matters: the store's state is tested before it is dereferenced for the grid. All
    // three have to be mounted in the same check, because scrolling needs the grid as well as its
    // target.
    while (!storeState() || !storeState()->ScrollGridKey().CurrentState() || !section()) {
        // The counter goes up only on a failed check. With a limit of 600 the loop yields 600
        // times, and the 601st failed check logs and returns without an error for the caller.
        if (++frames > kStoreWaitFrames) {
            hm::core::Log::Warning(kTag, "The store did not show '" + key + "'; not scrolling to it");
            co_return;
        }
        // Tied to the state's lifetime, as is the delay below: the loop uses members after
        // resuming and must not resume once the state is gone.
        co_await hm::tasks::Yield(Lifetime());
    }
    co_await hm::tasks::Delay(kStoreScrollDelay, Lifetime());
    // Fetched again after the delay, because the player can close the store meanwhile and an
    // earlier pointer would then dangle. A closed store ends the call quietly, since there is
    // nothing left to scroll.
    StoreState* state = storeState();
    if (!state || !state->ScrollGridKey().CurrentState()) co_return;
    const hm::ui::Key header = key == kGemsSection ? hm::ui::Key(state->GemsHeaderKey()) : hm::ui::Key(state->CurrenciesKey());
    // The scroll runs in real time while the delay before it counts game time, so the two
    // constants cannot simply be added up or swapped.
    state->ScrollGridKey().CurrentState()->ScrollTo(header, kStoreScrollDuration);
}

hm::ui::RoutePtr AppFlowState::BuildSlideOverDialog(std::string name, float height,
                                                    std::function<hm::ui::WidgetPtr(std::function<void()> pop)> page) {
    // The page factory is copied into the route and called when the route builds, not here. It
    // must not capture references to the caller's locals, and it should return a new page on each
    // call.
    return WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{std::move(name), ModalType::Popup},
            [own, height, page](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                // One callback serves both ways out, the page's own close button and the dialog's
                // dismissal, so both end the same route and complete the same task.
                const std::function<void()> pop = PopOwn(own);
                return BelowHeader(std::make_shared<hm::ui::DismissibleDialog>(
                    hm::ui::DismissibleDialog::Setup{.child = page(pop), .collapsedHeight = height, .onDismiss = pop}));
            },
            /*transparent=*/true);
    });
}

void AppFlowState::ShowShop() {
    Push(BuildSlideOverDialog("shop", kShopHeight, [](std::function<void()> pop) -> hm::ui::WidgetPtr {
        auto shop = std::make_shared<ShopWidget>();
        // Only the by-value parameter is moved from. The dialog keeps its own copy of the callback
        // for dismissal.
        shop->OnClose = std::move(pop);
        return shop;
    })).Forget();
}

void AppFlowState::ShowDailyMissions() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{"daily_missions", ModalType::Popup},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<DailyMissionsWidget>();
                page->OnClose = PopOwn(own);
                // The inset is applied by the page builder and not by the route, so a slide-over
                // that should leave the header visible has to wrap its page itself.
                return BelowHeader(page);
            },
            true);
    })).Forget();
}

void AppFlowState::ShowLeaderboard() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{"leaderboard", ModalType::Fullscreen},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<LeaderboardWidget>();
                page->OnClose = PopOwn(own);
                return BelowHeader(page);
            },
            /*transparent=*/false);
    })).Forget();
}

void AppFlowState::ShowDisplayNameInput(std::function<void()> onSuccess) {
    Push(OwnFadeRoute({"display_name_input", ModalType::Popup}, kSmallFade, kSmallFade, [onSuccess](const OwnRoutePtr& own) {
        auto page = std::make_shared<DisplayNameInputWidget>();
        page->OnClose = PopOwn(own);
        // Merely handed on: nothing here runs it or ties it to closing the route, which stays with
        // OnClose.
        page->OnSuccess = onSuccess;
        return page;
    })).Forget();
}

void AppFlowState::ShowLoginAlert() {
    Push(OwnFlowFadeRoute<LoginAlertFlow>({"login_alert", ModalType::Popup}, kFlowFade, kFlowFade)).Forget();
}

void AppFlowState::ShowLeaderboardResults() {
    Push(OwnFadeRoute({"leaderboard_results", ModalType::Popup}, kSmallFade, kSmallFade, [](const OwnRoutePtr& own) {
        auto page = std::make_shared<LeaderboardResultsWidget>();
        page->OnClose = PopOwn(own);
        return page;
    })).Forget();
}

void AppFlowState::ShowMegaKnightInventory() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{"mega_knight_inventory", ModalType::Fullscreen},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<MegaKnightInventoryWidget>();
                page->OnClose = PopOwn(own);
                // Returned without BelowHeader, so this page also covers the strip that the
                // leaderboard leaves to the header.
                return page;
            },
            /*transparent=*/false);
    })).Forget();
}

void AppFlowState::ShowMegaKnightRevive() {
    Push(OwnFlowFadeRoute<MegaKnightReviveFlow>({"mega_knight_revive_flow", ModalType::Popup}, kFlowFade, kFlowFade)).Forget();
}

void AppFlowState::ShowSelectHero() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        // The last arguments differ between the slide routes: SlideRightRoute takes its in and out
        // times in seconds, SlideOverlayRoute a transparency flag.
        return std::make_shared<SlideRightRoute>(
            hm::ui::RouteSettings{"select_hero", ModalType::Fullscreen},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<MegaKnightSelectHeroWidget>();
                page->OnClose = PopOwn(own);
                return page;
            },
            kSlideRight, kSlideRight);
    })).Forget();
}

void AppFlowState::ShowZombieCardCollection() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{"zombie_card_collection", ModalType::Fullscreen},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<ZombieCollectionWidget>();
                page->OnClose = PopOwn(own);
                return page;
            },
            false);
    })).Forget();
}

void AppFlowState::ShowZombieCardUpgrade() {
    Push(WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<SlideRightRoute>(
            hm::ui::RouteSettings{"zombie_card_upgrade", ModalType::Fullscreen},
            [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                auto page = std::make_shared<ZombieCardUpgradeWindowWidget>();
                // This widget is closed through OnComplete, where most pages here use OnClose. If
                // it were left unset, the page would have no way to pop its route.
                page->OnComplete = PopOwn(own);
                return page;
            },
            kSlideRight, kSlideRight);
    })).Forget();
}

// The drop routes come from DropRoutes, which this state also uses to queue drops. The caller is
// not told when the flow closes, because the task is forgotten.
void AppFlowState::ShowUnitDrop(bool watchAd, Drop drop, std::string dropGuid) {
    Push(DropRoutes::BuildUnitDropFlowRoute(watchAd, std::move(drop), std::move(dropGuid))).Forget();
}

void AppFlowState::ShowEventDrops(std::vector<Drop> drops) { Push(DropRoutes::BuildEventDropFlowRoute(std::move(drops))).Forget(); }

void AppFlowState::ShowLocationDropWindow(Drop drop) { Push(DropRoutes::BuildLocationDropWindowRoute(std::move(drop))).Forget(); }

// Also reached from the battle: the construction select system calls OnConstructionSelected, which
// ends here. The screen count is not checked, so the dialog opens over whatever is shown.
void AppFlowState::ShowConstructionUpgrade(std::string constructionKey) {
    Push(BuildSlideOverDialog("construction_upgrade", kConstructionUpgradeHeight,
                              [constructionKey](std::function<void()> pop) -> hm::ui::WidgetPtr {
                                  auto screen = std::make_shared<ConstructionUpgradeWidget>();
                                  // Copied, not moved, so the factory still holds the key if the
                                  // page is built again.
                                  screen->ConstructionKey = constructionKey;
                                  screen->OnClose = std::move(pop);
                                  return screen;
                              }))
        .Forget();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

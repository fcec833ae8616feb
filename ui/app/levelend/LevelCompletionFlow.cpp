/*
 * Takes a won level from its result screen to the city and hands out what it earned on the way.
 * Run reads the location key once, before the level index moves, and uses it for the screen, the
 * constructions and the chest. Both Run and OpenDrop call AdvanceLocation, and the shared
 * advanced_ flag keeps the index from moving twice. A step that throws leaves the later ones
 * undone.
 */
#include "ui/app/levelend/LevelCompletionFlow.h"

#include "meta/economy/ConstructionsModel.h"
#include "meta/world/Drops.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/levelend/LevelResultScreens.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kTag = "LevelCompletionFlow";

bool IsSet(Skerrow::Globals::GlobalVariableBool* flag) { return flag && flag->Value(); }

// Fits any screen type with a default constructor and an OnNextLevelClick that accepts what PopOwn
// returns.
template <class TScreen>
hm::ui::RoutePtr ResultRoute(const char* name) {
    using Flow = LevelCompletionFlowState;
    return OwnFadeRoute({name, hm::ui::ModalType::Fullscreen}, Flow::kResultFade, Flow::kResultFade, [](const OwnRoutePtr& own) {
        auto screen = std::make_shared<TScreen>();
        screen->OnNextLevelClick = PopOwn(own);
        return screen;
    });
}

}  // namespace

LevelCompletionFlowState::LevelCompletionFlowState(Setup setup) : setup_(std::move(setup)) {}

hm::ui::Color LevelCompletionFlowState::BackgroundColor() const { return UITransitions::SolidBgColor; }

hm::tasks::Task<> LevelCompletionFlowState::ShowResultScreen(bool campaign) {
    // The key "Location" arrives here as campaign true and gives "level_completed"; any other key
    // gives "event_completed".
    hm::ui::RoutePtr route = campaign ? ResultRoute<LevelCompletedWidget>(kLevelCompletedRoute)
                                      : ResultRoute<EventCompletedWidget>(kEventCompletedRoute);
    hm::tasks::Task<std::any> shown = FlowNavigator()->Push(std::move(route));
    co_await shown;
}

void LevelCompletionFlowState::BeginFreeConstructions(const std::string& locationKey) {
    // Throws before any construction is begun, which also ends Run ahead of the advert, the chest
    // and the index step.
    if (!setup_.constructions) throw hm::core::InvalidOperationException("LevelCompletionFlowState has no constructions");
    for (ECS::Code::Construction::ConstructionModel* construction : setup_.constructions->Values())
        if (construction->BattleLocation() == locationKey) construction->BeginConstructionForFree();
}

hm::tasks::Task<> LevelCompletionFlowState::Run() {
    LevelEndServices& services = setup_.services;
    const std::string locationKey = services.locationKey();
    if (!IsSet(setup_.autoCompletion)) {
        hm::tasks::Task<> result = ShowResultScreen(locationKey == kMainLocationKey);
        co_await result;
    }
    const LevelEndServices::Progress ignore = [](float) {};
    hm::tasks::Task<> empty = services.loadEmpty(ignore);
    co_await empty;
    BeginFreeConstructions(locationKey);
    if (IsSet(setup_.interstitial)) {
        hm::tasks::Task<LevelEndServices::AdResultPtr> advert = services.showInterstitial(kInterstitialPlacement);
        co_await advert;
    }
    std::string dropKey;
    // Asked before the index moves, so the answer concerns the level just won. dropKey is used
    // only when the call returns true.
    if (LocationRow(locationKey).TryGetDrop(dropKey)) {
        hm::tasks::Task<> opened = OpenDrop(dropKey);
        co_await opened;
    }
    // Does nothing if OpenDrop has already advanced the level. It covers the other cases: no
    // chest, an unknown drop key, or a row with no drop now.
    AdvanceLocation();

    // The city load and the loading page share this value, which starts at 0 in each run.
    progress_ = std::make_shared<hm::reactive::Atom<float>>("BWK.Hollowmere.UI.Code.Widgets.LevelCompletionFlowState::progress", 0.0f);
    hm::tasks::Task<> city = LoadCityBehindLoadingPage(services, *FlowNavigator(), progress_, Lifetime());
    co_await city;
}

void LevelCompletionFlowState::AdvanceLocation() {
    if (advanced_) return;
    // Set before the calls below, so even if one of them throws, a second call cannot raise the
    // index again. Nothing resets it, so one state object advances at most once.
    advanced_ = true;
    setup_.services.incrementCurrentLocation();
    // Requested after the increment, so that the save can include the new index.
    setup_.services.save();
}

hm::tasks::Task<> LevelCompletionFlowState::OpenDrop(std::string dropKey) {
    if (!setup_.drops) throw hm::core::InvalidOperationException("LevelCompletionFlowState has no drops");
    ECS::Code::Drops::DropModel* drop = nullptr;
    if (!setup_.drops->TryGet(dropKey, drop)) {
        hm::core::Log::Error(kTag, "Bad drop " + dropKey);
        co_return;
    }
    // Returning early here, as for an unknown key, leaves the level to be advanced by Run.
    if (!drop->HasDrop()) co_return;
    auto* host = Context().FindAncestorState<IDropFlowHost>();
    // Thrown before anything is queued, and it leaves Run before its own AdvanceLocation, so
    // neither the chest nor the index has changed.
    if (!host) throw hm::core::InvalidOperationException("No root flow above LevelCompletionFlowState to queue its chest");
    // Must precede the unlocking flow, which is given only the navigator and no drop: the chest
    // reaches it through this queue.
    host->QueuePendingDrop(drop->BuildDrop(), Velloran::DropSystem::DropSourceType::InGame, kChestSourceName, std::nullopt);
    // In the same save as the queued chest: a run that stops before the chest is shown must not
    // find the level still to win, and win its chest again.
    AdvanceLocation();
    hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
    co_await unlocked;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

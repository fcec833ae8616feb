/*
 * Implements the screens for a won level as one shared state template and one shared view
 * template, each instantiated for the campaign and the event variant. On opening, the state copies
 * the level numbers and counters; the view then writes them into template variables on each
 * render. The next-level button runs through the view's throttle to the state, which reports the
 * click and hands control to the widget's callback. Rank, horde size and event key are not copied
 * but fetched when the view asks.
 */
#include "ui/app/levelend/LevelResultScreens.h"

#include <exception>
#include <type_traits>

#include "battle/field/ranks/RankUpSystem.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/core/Log.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/text/Localization.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/levelend/LevelEndServices.h"
#include "ui/app/location/LocationModule.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Analytics::AnalyticsNavigationEventAction;

std::int32_t ValueOf(Skerrow::Globals::GlobalVariableInt* variable) { return variable ? variable->Value() : 0; }

}  // namespace

template <class TWidget, class TInterface>
LevelResultState<TWidget, TInterface>::LevelResultState(hm::ui::ViewReference view, LevelResultInputs inputs)
    : hm::ui::ViewState<TWidget>(std::move(view)), inputs_(std::move(inputs)) {}

template <class TWidget, class TInterface>
std::string LevelResultState<TWidget, TInterface>::CurrentLocationKey() const {
    // Evaluated at each call. The event screen's key comes through here on every render, so unlike
    // the level numbers it follows a change of location.
    return inputs_.locationKey ? inputs_.locationKey() : LocationModule::Instance().LocationKey();
}

template <class TWidget, class TInterface>
void LevelResultState<TWidget, TInterface>::InitState() {
    // Copied once: the flow advances the location while the screen may still be fading out.
    hm::reactive::UntrackedScope untracked;
    // The value kept when the lookup fails; it makes the two numbers 0 and 1. A level index of 4
    // gives 5 and 6.
    std::int32_t index = -1;
    // Covers fetching the key as well as the row, so an exception from either costs the level
    // number, not the screen.
    try {
        index = LocationRow(CurrentLocationKey()).Level();
    } catch (const std::exception& error) {
        hm::core::Log::Error("LevelResult", std::string("No level number to show: ") + error.what());
    }
    currentLevelNum_ = index + 1;
    nextLevelNum_ = index + 2;
    // Counters that were not supplied show as 0.
    killedHumans_ = ValueOf(inputs_.levelKilledHumans);
    spawnedZombie_ = ValueOf(inputs_.levelSpawnedZombie);
    levelTimeSeconds_ = ValueOf(inputs_.levelTimeSeconds);
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open);
}

template <class TWidget, class TInterface>
void LevelResultState<TWidget, TInterface>::Dispose() {
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close);
}

template <class TWidget, class TInterface>
void LevelResultState<TWidget, TInterface>::LoadNextLevel() {
    // Reported first, as the callback may lead to `Dispose`, whose close event should come after
    // the click.
    Analytics::SendClick(kRoute, kLoadNextButton);
    // A copy: the callback pops the screen and may take this state with it.
    const std::function<void()> next = this->Widget().OnNextLevelClick;
    if (next) next();
}

// The template's members are defined in this source file, so other files can link just the pairs
// instantiated here; a further result screen needs its own line.
template class LevelResultState<LevelCompletedWidget, ILevelCompletedState>;
template class LevelResultState<EventCompletedWidget, IEventCompletedState>;

LevelCompletedState::LevelCompletedState(hm::ui::ViewReference view, LevelResultInputs inputs,
                                         const ECS::Code::Progression::RankUpSystem* rankUpSystem)
    : LevelResultState(std::move(view), std::move(inputs)), rankUpSystem_(rankUpSystem) {}

// Without a rank system the key is empty, and the view still passes it on to the localization.
std::string LevelCompletedState::MaxRankNameKey() const { return rankUpSystem_ ? rankUpSystem_->MaxRankNameKey() : std::string(); }

std::int32_t LevelCompletedState::MaxHordeSize() const { return rankUpSystem_ ? rankUpSystem_->MaxHordeSize() : 0; }

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

constexpr const char* kStyleSlot = "style";
constexpr const char* kDefaultStyle = "Default";
constexpr std::int32_t kSecondsPerMinute = 60;

}  // namespace

// Whole minutes are dropped: 125 becomes "05" with `twoDigits` and "5" without, while 75 is "15"
// either way. A negative remainder keeps its sign and gets no zero, so -5 gives "-5".
std::string SecondsOfMinute(std::int32_t seconds, bool twoDigits) {
    const std::int32_t inMinute = seconds % kSecondsPerMinute;
    std::string text = std::to_string(inMinute);
    if (twoDigits && inMinute >= 0 && inMinute < 10) text.insert(0, "0");
    return text;
}

template <class TInterface>
LevelResultView<TInterface>::LevelResultView() = default;
template <class TInterface>
LevelResultView<TInterface>::~LevelResultView() = default;

template <class TInterface>
void LevelResultView<TInterface>::Awake() {
    // The throttle is kept in a member, so it lives as long as the view. It receives a function
    // that looks up the current state and returns the action, or an empty one when no state is
    // bound.
    loadNext_ = ClickThrottledExtension::ClickThrottled(
        &this->Node("loadNextLevelButton", hm::ui::NodeKind::Button),
        [this]() -> std::function<void()> {
            TInterface* state = this->Current();
            if (!state) return {};
            return [state] { state->LoadNextLevel(); };
        },
        kClickThrottle);
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(this->Root());
    styles_->Get(kStyleSlot);  // a template without it is refused here, not at the first render
}

template <class TInterface>
void LevelResultView<TInterface>::Render(TInterface& state) {
    // Known at compile time, which the `if constexpr` below relies on: the branch not taken is
    // discarded, so neither interface needs the other's methods.
    constexpr bool kLevelScreen = std::is_same_v<TInterface, Widgets::ILevelCompletedState>;
    hm::ui::ViewContext& context = this->Context();
    context.TrySetString("current_level_num", std::to_string(state.CurrentLevelNum()));
    context.TrySetString("next_level_num", std::to_string(state.NextLevelNum()));
    context.TrySetString("killed_humans", std::to_string(state.KilledHumans()));
    context.TrySetString("spawned_zombie", std::to_string(state.SpawnedZombie()));
    context.TrySetString("level_time_seconds", SecondsOfMinute(state.LevelTimeSeconds(), kLevelScreen));
    // Minutes are not wrapped into hours: 3725 seconds give "62" here and "05" or "5" for the
    // seconds.
    context.TrySetString("level_time_minutes", std::to_string(state.LevelTimeSeconds() / kSecondsPerMinute));
    if constexpr (kLevelScreen) {
        context.TrySetString("rank_name", hm::ui::Localization::Localize(state.MaxRankNameKey()));
        context.TrySetString("horde_size", std::to_string(state.MaxHordeSize()));
    } else {
        context.TrySetString("key", state.EventKey());
    }
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

// These two back the `LevelCompletedView` and `EventCompletedView` aliases, for the same linking
// reason as the states above.
template class LevelResultView<Widgets::ILevelCompletedState>;
template class LevelResultView<Widgets::IEventCompletedState>;

}  // namespace BWK::Hollowmere::UI::Code::Views

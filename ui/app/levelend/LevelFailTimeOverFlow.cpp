/*
 * Runs the end of a level whose time is up, from the frozen offer to either extra seconds or the
 * return to the city. The flow state pushes the offer screen and waits for the answer its route is
 * popped with; the screen's state turns clicks, or an autoplay decision, into the widget callbacks
 * that pop it. Payment and granting happen in the flow, after the screen has answered, so the
 * screen itself changes no currency. The time scale must be restored before the way back starts,
 * because the waits there run on game time.
 */
#include "ui/app/levelend/LevelFailTimeOverFlow.h"

#include <exception>

#include "battle/field/level/LevelTimeSystems.h"
#include "foundation/numeric/BigDouble.h"
#include "foundation/styles/ViewStyleSet.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdNotAvailable;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Analytics::AnalyticsNavigationEventAction;
using ExtraPlayResult = LevelFailTimeOverFlowState::ExtraPlayResult;

// A missing global reads as false here and as 0 in `ValueOf`, so optional ones can be left null in
// the setups.
bool IsSet(Skerrow::Globals::GlobalVariableBool* flag) { return flag && flag->Value(); }
std::int32_t ValueOf(Skerrow::Globals::GlobalVariableInt* variable) { return variable ? variable->Value() : 0; }

// Checked at the point of use, so a missing dependency fails just the branch that needs it: giving
// up works without `hardCurrencies`.
template <class T>
T& Require(T* value, const char* field) {
    if (!value) throw hm::core::InvalidOperationException(std::string("LevelFailTimeOverFlowState has no ") + field);
    return *value;
}

hm::tasks::Task<ExtraPlayResult> AnswerOf(hm::tasks::Task<std::any> popped) {
    // The pointer form of `any_cast` gives null for an empty value or another type instead of
    // throwing. The type must match exactly: a route popped with a plain int 0 would count as
    // Lose, not as Free.
    const std::any result = co_await popped;
    // Popped from outside without an answer: the player did not take anything.
    const auto* answer = std::any_cast<ExtraPlayResult>(&result);
    co_return answer ? *answer : ExtraPlayResult::Lose;
}

}  // namespace

LevelFailTimeOverFlowState::LevelFailTimeOverFlowState(Setup setup) : setup_(std::move(setup)) {}

hm::ui::Color LevelFailTimeOverFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

ECS::Code::Locations::LocationDefComponent LevelFailTimeOverFlowState::LocationDef() const { return LocationRow(kMainLocationKey); }

// Not a coroutine itself: the null check throws at the call, and the route is pushed before the
// returned task is awaited.
hm::tasks::Task<ExtraPlayResult> LevelFailTimeOverFlowState::PushExtraPlayRoute(hm::ui::NavigatorState* navigator) {
    if (!navigator) throw hm::core::ArgumentNullException("navigator");
    hm::ui::RoutePtr route =
        OwnFadeRoute({kOfferRoute, hm::ui::ModalType::Fullscreen}, kOfferFade, kOfferFade, [](const OwnRoutePtr& own) {
            auto offer = std::make_shared<LevelFailedTimeOverWidget>();
            // Each callback is bound to this very route and carries its answer as an
            // `ExtraPlayResult`, the type `AnswerOf` looks for.
            offer->OnExtraPlayFreeClick = PopOwn(own, ExtraPlayResult::Free);
            offer->OnExtraPlayGemsClick = PopOwn(own, ExtraPlayResult::Gems);
            offer->OnLoseClick = PopOwn(own, ExtraPlayResult::Lose);
            return offer;
        });
    return AnswerOf(navigator->Push(std::move(route)));
}

hm::tasks::Task<bool> LevelFailTimeOverFlowState::TryExtraPlay() {
    {
        // The terms are read once, before the first offer, so every round of the loop charges and
        // grants the same amounts. The screen reads the row for itself.
        const ECS::Code::Locations::LocationDefComponent row = LocationDef();
        freeSeconds_ = row.GetTimeExtraFreeSeconds();
        gemsSeconds_ = row.GetTimeExtraGemsSeconds();
        gemsPrice_ = row.GetTimeExtraGemsPrice();
    }
    // From here until the reset, a wait on game time would not end, so the steps inside the loop
    // must not depend on one.
    timeScaleScope_.emplace(Velloran::TimeScaleScope::Pause());
    bool granted = false;
    // The exception is parked so that success and failure pass through the same reset below before
    // the caller sees either.
    std::exception_ptr failure;
    try {
        hm::tasks::Task<bool> offer = OfferLoop();
        granted = co_await offer;
    } catch (...) {
        failure = std::current_exception();
    }
    // Before anything else runs: a failed step must not leave the game frozen.
    timeScaleScope_.reset();
    if (failure) std::rethrow_exception(failure);
    co_return granted;
}

// Every round pushes a new offer screen with a new state, so its counters are read again, its open
// event is sent again and autoplay decides again. The loop ends with a grant, with Lose or with an
// exception.
hm::tasks::Task<bool> LevelFailTimeOverFlowState::OfferLoop() {
    LevelEndServices& services = setup_.services;
    while (true) {
        hm::tasks::Task<ExtraPlayResult> offered = PushExtraPlayRoute(FlowNavigator());
        // The offer has been popped by the time the answer arrives; the advert, the alert and the
        // shop are therefore pushed without it, and going round the loop brings it back.
        const ExtraPlayResult answer = co_await offered;
        if (answer == ExtraPlayResult::Lose) co_return false;
        if (answer == ExtraPlayResult::Free) {
            // `show` is a local of this coroutine, so it stays alive while the processing popup is
            // awaited.
            std::function<hm::tasks::Task<AdResultPtr>()> show = [&services] { return services.showRewarded(kRewardedPlacement); };
            hm::tasks::Task<AdResultPtr> watched = NavigatorExtensions::PushProcessing<AdResultPtr>(FlowNavigator(), show);
            const AdResultPtr result = co_await watched;
            // A null result is treated like a cancelled advert: no seconds, no alert, straight
            // back to the offer.
            if (result && result->Is<AdCompleted>()) {
                Require(setup_.levelTimeOverFailSystem, "levelTimeOverFailSystem").ExtraPlay(freeSeconds_);
                co_return true;
            }
            if (result && result->Is<AdNotAvailable>()) {
                hm::tasks::Task<bool> alert = NavigatorExtensions::PushAdNotAvailable(FlowNavigator());
                co_await alert;
            }
            continue;
        }
        // Only Gems can reach this point, since the other two answers have returned or continued.
        ECS::Code::Currencies::HardCurrencyModel& gems = Require(setup_.hardCurrencies, "hardCurrencies").Gems();
        // The screen leaves its gems button interactable whatever the balance is, so this is where
        // a short balance is caught. With a price of 50, a player with 80 gems pays and plays on,
        // while one with 30 goes to the shop popup.
        if (gems.HasEnoughAmount(gemsPrice_)) {
            gems.UseCurrency(gemsPrice_, kSpendCategory, LocationDef().GetControlRootName());
            Require(setup_.levelTimeOverFailSystem, "levelTimeOverFailSystem").ExtraPlay(gemsSeconds_);
            co_return true;
        }
        // The popup gets the full price, not the shortfall: 50 in that example, not 20. Whatever
        // was bought, the player has to choose again on the next offer.
        hm::tasks::Task<> shop = NavigatorExtensions::PushNotEnoughGemsWithOffers(FlowNavigator(), Skerrow::Numeric::BigDouble(gemsPrice_));
        co_await shop;
        // A purchase's save waits for game time, which stands still here.
        if (services.savePending()) services.saveNow();
    }
}

hm::tasks::Task<> LevelFailTimeOverFlowState::Run() {
    hm::tasks::Task<bool> offer = TryExtraPlay();
    if (co_await offer) co_return;
    // `TryExtraPlay` has already released the pause, which the delays in `BackToCity` need in
    // order to end.
    hm::tasks::Task<> back = BackToCity();
    co_await back;
}

// Differs from `LoadCityBehindLoadingPage` in that one bar covers two loads, with room for an
// advert between them.
hm::tasks::Task<> LevelFailTimeOverFlowState::BackToCity() {
    LevelEndServices& services = setup_.services;
    progress_ = std::make_shared<hm::reactive::Atom<float>>("BWK.Hollowmere.UI.Code.Widgets.LevelFailTimeOverFlowState::progress", 0.0f);
    // Not awaited: the flow carries on under the page and takes it down itself once the city is
    // loaded.
    FlowNavigator()->ReplaceAll(StartLevelFlowState::CreateLevelLoadingRoute(progress_)).Forget();
    co_await hm::tasks::Delay(kSettle, Lifetime());
    // The callbacks capture this local pointer rather than `this`, so they keep the atom alive on
    // their own.
    const std::shared_ptr<hm::reactive::Atom<float>> progress = progress_;
    // Squeezes the first load into the start of the bar: half done gives 0.2 * 0.5 = 0.1, finished
    // gives 0.2.
    const LevelEndServices::Progress emptyStage = [progress](float p) { progress->SetValue(kEmptyShare * p); };
    hm::tasks::Task<> empty = services.loadEmpty(emptyStage);
    co_await empty;
    if (IsSet(setup_.interstitial)) {
        hm::tasks::Task<AdResultPtr> advert = services.showInterstitial(kInterstitialPlacement);
        // The advert's result is ignored, so the city loads whether or not it was shown. The bar
        // is not moved meanwhile.
        co_await advert;
    }
    // Continues where the first stage stopped: 0 gives 0.2, half gives 0.2 + 0.8 * 0.5 = 0.6, and
    // 1 fills the bar.
    const LevelEndServices::Progress cityStage = [progress](float p) { progress->SetValue(kEmptyShare + (1.0f - kEmptyShare) * p); };
    hm::tasks::Task<> city = services.loadCity(cityStage);
    co_await city;
    FlowNavigator()->Pop();
    co_await hm::tasks::Delay(kSettle, Lifetime());
}

// ---- The offer screen ----

LevelFailedTimeOverState::LevelFailedTimeOverState(hm::ui::ViewReference view, Setup setup)
    : ViewState(std::move(view)), setup_(setup) {}

ECS::Code::Locations::LocationDefComponent LevelFailedTimeOverState::LocationDef() const {
    return LocationRow(LevelFailTimeOverFlowState::kMainLocationKey);
}

// Any extra try already counted in this level rules the free offer out; with no counter set, it
// stays allowed.
bool LevelFailedTimeOverState::CanExtraPlayFree() const { return ValueOf(setup_.levelExtraTriesCount) == 0; }

void LevelFailedTimeOverState::InitState() {
    {
        // The counters are copied without subscribing to them, so the numbers on the screen stay
        // as they were when it opened.
        hm::reactive::UntrackedScope untracked;
        killedHumans_ = ValueOf(setup_.levelKilledHumans);
        totalHumans_ = ValueOf(setup_.levelTotalHumans);
    }
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open);
    if (IsSet(setup_.autoCompletion)) DecideNextFrame().Forget();
}

void LevelFailedTimeOverState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

// The answer pops the screen: not while it is being mounted.
hm::tasks::Task<> LevelFailedTimeOverState::DecideNextFrame() {
    co_await hm::tasks::Yield(Lifetime());
    Decide();
}

// Takes the same methods as the buttons, so autoplay sends the same click events as a player.
// After one extra try, with a price of 50, a balance of 80 leads to the gems and a balance of 30
// to giving up.
void LevelFailedTimeOverState::Decide() {
    hm::reactive::UntrackedScope untracked;
    if (CanExtraPlayFree() && IsSet(setup_.adAutoWatch)) {
        ExtraPlayFree();
    } else if (setup_.hardCurrencies && setup_.hardCurrencies->Gems().HasEnoughAmount(ExtraPlayGemsPrice())) {
        ExtraPlayGems();
    } else {
        Lose();
    }
}

namespace {

// Sends the click, then runs a copy of the callback: it pops the screen.
void ClickThen(const char* button, const std::function<void()>& callback) {
    // Sent before the callback, because the pop leads to `Dispose` and its close event; the click
    // thus falls between open and close.
    Analytics::SendClick(LevelFailedTimeOverState::kRoute, button);
    // `callback` refers to a member of the widget, which may be destroyed by the pop while the
    // function is still running.
    const std::function<void()> run = callback;
    if (run) run();
}

}  // namespace

void LevelFailedTimeOverState::ExtraPlayFree() { ClickThen("extra_play_free", Widget().OnExtraPlayFreeClick); }
void LevelFailedTimeOverState::ExtraPlayGems() { ClickThen("extra_play_gems", Widget().OnExtraPlayGemsClick); }
void LevelFailedTimeOverState::Lose() { ClickThen("lose", Widget().OnLoseClick); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

LevelFailedTimeOverView::LevelFailedTimeOverView() = default;
// Defined here, where `ViewStyleSet` is a complete type; the header just declares it, and the
// `unique_ptr` member needs the full type to delete it.
LevelFailedTimeOverView::~LevelFailedTimeOverView() = default;

void LevelFailedTimeOverView::Awake() {
    free_ = &Node("extraPlayFreeButton", hm::ui::NodeKind::Button);
    gems_ = &Node("extraPlayGemsButton", hm::ui::NodeKind::Button);
    // The subscription is made once per view and asks for the current state at each click; a click
    // with no state bound does nothing.
    free_->OnClick().Subscribe([this] {
        if (Current()) Current()->ExtraPlayFree();
    });
    gems_->OnClick().Subscribe([this] {
        if (Current()) Current()->ExtraPlayGems();
    });
    Node("loseButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Lose();
    });
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get("style");  // a template without it is refused here, not at the first render
}

void LevelFailedTimeOverView::Render(Widgets::ILevelFailedTimeOverState& state) {
    hm::ui::ViewContext& context = Context();
    context.TrySetString("extra_play_free_seconds", std::to_string(state.ExtraPlayFreeSeconds()));
    context.TrySetString("extra_play_gems_seconds", std::to_string(state.ExtraPlayGemsSeconds()));
    context.TrySetString("extra_play_gems_price", std::to_string(state.ExtraPlayGemsPrice()));
    context.TrySetString("killed_humans", std::to_string(state.KilledHumans()));
    context.TrySetString("total_humans", std::to_string(state.TotalHumans()));
    // Two separate switches: interactable follows the tries taken, active follows the row's
    // seconds. With 30 free seconds and one try used, the button is visible but cannot be pressed;
    // with 0 seconds it is hidden.
    free_->SetInteractable(state.CanExtraPlayFree());
    gems_->SetInteractable(state.CanExtraPlayGems());
    free_->SetActive(state.EnableExtraPlayFree());
    gems_->SetActive(state.EnableExtraPlayGems());
    styles_->Get("style").Apply("Default", false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views

/*
 * Turns the main menu's states into what stands on screen: nodes switched on or off, style
 * variables, fills and tweened offsets. Awake must run first in each view, as it looks up the
 * nodes and binds the clicks that the later calls use; Render then copies the state into those
 * nodes. Parent views pass each child state down, either to a sub view through RenderPart or to a
 * host node through Show. Taps go the other way, from a button to a method of the current state.
 * What moves without a new render, such as blinking, polling, the toast and world-anchored labels,
 * is driven by Update and LateUpdate.
 */
#include "ui/menu/main_menu/MainMenuViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "data/localization/BindingsLocalizationProvider.h"
#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/core/Element.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigString;
constexpr const char* kTag = "MainMenuView";
constexpr const char* kDefault = "Default";

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// The name row `prefix` + `key` in the player's language; a key without its row shows bare.
std::string NameOf(std::string_view prefix, const std::string& key) {
    const std::string nameKey = std::string(prefix) + key;
    const std::string name = Foundation::Scripts::Styles::BindingsLocalizationProvider::GetLocalizedString(nameKey);
    // A missing row is recognised by the lookup handing back the very key it was asked for. With
    // prefix "UNIT_" and key "Archer", an answer of "UNIT_Archer" means no row, so "Archer" is
    // shown.
    return name == nameKey ? key : name;
}

// The box the element of a mounted state got from the layout (layout units).
hm::ui::Rect BoxOf(const hm::ui::State& state) {
    // The context is asked for only once the state is mounted. An unmounted state, or one whose
    // context is not an Element, gives an empty box.
    if (!state.IsMounted()) return {};
    const auto* element = dynamic_cast<const hm::ui::Element*>(&state.Context());
    return element ? element->layoutRect : hm::ui::Rect{};
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// Parts
//-------------------------------------------------------------------------------------------------
PartView::PartView() = default;
// Defined in this file because the two unique_ptr members can be destroyed only where ViewStyleSet
// and StyleContext are complete types.
PartView::~PartView() = default;

// Creates the style set and the variable context that SetVariable and ApplyStyle dereference
// without a check. A derived Awake therefore calls this one first, and neither method may be used
// before it.
void PartView::Awake() {
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    context_ = std::make_unique<Velloran::StyleComponents::StyleContext>(Context(), Root().Name());
}

void PartView::SetVariable(std::string_view key, std::string_view value) { context_->SetVariable(key, value); }

// A slot the template has no style for is skipped silently, so a view may apply styles without
// knowing whether its template carries them. Views that set variables do so before this call, so
// that the style is applied with the values of the same render.
void PartView::ApplyStyle(std::string_view styleName, std::string_view slot) {
    if (Velloran::StyleComponents::Style* style = styles_->Find(slot)) style->Apply(styleName, false);
}

// Renders one child view and keeps its failure local. A state getter may throw, for instance the
// level number when the location has no row; the error is logged under the part's name and the
// siblings after it still render. The failed part keeps whatever nodes it had changed before the
// throw.
void PartView::RenderPart(hm::ui::View& part, hm::ui::State* state) {
    try {
        RenderSubView(part, state);
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, part.Root().Name() + " failed: " + error.what());
    }
}

// Takes over the node and remembers its colour as the full-strength one, opaque white if it has
// none. Must come before SetEnabled or Update, which use the node unchecked.
void TimeBlink::Attach(hm::ui::ViewNode& node) {
    node_ = &node;
    base_ = node.GetColor().value_or(hm::ui::Color::Rgba(1, 1, 1, 1));
    node.SetActive(false);
}

void TimeBlink::SetEnabled(bool enabled) {
    // Callers pass the wanted value on every render. Without this return an unchanged value would
    // put the base colour back and make the fade jump.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    node_->SetActive(enabled);
    // Restores the full colour on both switches, so a blink stopped halfway does not leave its
    // faded alpha behind.
    node_->SetColor(base_);
}

void TimeBlink::Update(const hm::ui::UiFrame& frame) {
    if (!enabled_) return;
    // A triangle wave: alpha climbs from 0 to 1 over one period and falls back over the next. At
    // 1.5 periods the phase is 1.5 and the factor 2 - 1.5 = 0.5, which then scales the node's own
    // alpha. Unscaled time keeps the blink independent of the game's time scale.
    const double phase = std::fmod(frame.unscaledTime, 2 * kBlinkPeriod) / kBlinkPeriod;  // 0..2
    const float alpha = static_cast<float>(phase < 1 ? phase : 2 - phase);
    node_->SetColor(base_.WithAlpha(base_.a * alpha));
}

//-------------------------------------------------------------------------------------------------
// 1. Root and panels
//-------------------------------------------------------------------------------------------------
void MainMenuView::Awake() {
    PartView::Awake();
    background_ = &SubView<MainMenuBackgroundPanelView>("backgroundPanelView");
    controls_ = &SubView<MainMenuControlsPanelView>("controlsPanelView");
    Node("belowHeaderPanelView");  // an empty layer: nothing to render
    // The header's state brings a view of its own, so the template holds just a host node for it;
    // the sub views beside it belong to this template and are rendered directly.
    header_ = &Node("headerPanelView", NodeKind::Host);
    aboveHeader_ = &SubView<MainMenuAboveHeaderPanelView>("aboveHeaderPanelView");
}

void MainMenuView::Render(Widgets::MainMenuState& state) {
    RenderPart(*background_, state.BackgroundPanel());
    RenderPart(*controls_, state.ControlsPanel());
    Show(*header_, state.HeaderChild());
    RenderPart(*aboveHeader_, state.AboveHeaderPanel());
}

void MainMenuBackgroundPanelView::Awake() {
    PartView::Awake();
    drops_ = &Node("mainMenuDropView", NodeKind::Host);
    megaKnightStatus_ = &Node("megaKnightStatusView", NodeKind::Host);
    constructions_ = &Node("mainMenuConstructionView", NodeKind::Host);
    levelMap_ = &Node("levelMapView", NodeKind::Host);
    unitNames_ = &Node("mainMenuUnitNameView", NodeKind::Host);
    // The one child here drawn by this template itself; the others are shown in host nodes.
    autoSpawn_ = &SubView<MainMenuAutoSpawnView>("mainMenuAutoSpawnView");
}

void MainMenuBackgroundPanelView::Render(Widgets::MainMenuBackgroundPanelState& state) {
    Show(*drops_, state.MainMenuDropState());
    Show(*megaKnightStatus_, state.MegaKnightStatus());
    Show(*constructions_, state.Construction());
    Show(*levelMap_, state.LevelMap());
    Show(*unitNames_, state.UnitName());
    RenderPart(*autoSpawn_, state.AutoSpawn());
}

void MainMenuAboveHeaderPanelView::Awake() {
    PartView::Awake();
    toast_ = &SubView<MainMenuToastView>("toastView");
    bonusChest_ = &Node("bonusChestView", NodeKind::Host);
}

void MainMenuAboveHeaderPanelView::Render(Widgets::MainMenuAboveHeaderPanelState& state) {
    RenderPart(*toast_, state.Toast());
    Show(*bonusChest_, state.BonusChest());
}

void MainMenuHeaderPanelView::Awake() {
    PartView::Awake();
    currencies_ = &Node("currenciesViewPanel", NodeKind::Host);
    gems_ = &Node("gemsView", NodeKind::Host);
}

void MainMenuHeaderPanelView::Render(Widgets::MainMenuHeaderPanelState& state) {
    Show(*currencies_, state.Currencies());
    Show(*gems_, state.Gems());
}

//-------------------------------------------------------------------------------------------------
// 2. Controls panel
//-------------------------------------------------------------------------------------------------
void MainMenuControlsPanelView::Awake() {
    PartView::Awake();
    adOffers_ = &Node("adOffersPanel", NodeKind::Host);
    // The order of this list is a contract with the state list in Render: the view at an index
    // gets the state at the same index. A new part must be added to both at the same place. The ad
    // offers are left out because they go into a host node.
    parts_ = {&SubView<MainMenuPlayButtonView>("playButtonView"),
              &SubView<MainMenuLevelMapButtonView>("levelMapButtonView"),
              &SubView<MainMenuCityButtonView>("cityButtonView"),
              &SubView<MainMenuFeatureButtonView<Widgets::MainMenuMegaKnightButtonState>>("megaKnightButtonView"),
              &SubView<MainMenuFeatureButtonView<Widgets::MainMenuZombieCardsButtonState>>("zombieCardsButtonView"),
              &SubView<MainMenuPolledButtonView<Widgets::MainMenuDailyMissionsButtonState>>("dailyMissionsButtonView"),
              &SubView<MainMenuPolledButtonView<Widgets::MainMenuLeaderboardButtonState>>("leaderboardButtonView"),
              &SubView<MainMenuSubscriptionButtonView>("subscriptionButtonView"),
              &SubView<MainMenuLevelBarView>("levelBarView"),
              &SubView<MainMenuTimeLeftView>("timeLeftView"),
              &SubView<MainMenuZombieLeftView>("zombieLeftView"),
              &SubView<MainMenuGameActionsFeedbackView>("gameActionsFeedbackView"),
              &SubView<MainMenuLockedButtonView<Widgets::MainMenuShopButtonState>>("shopButtonView"),
              &SubView<MainMenuLockedButtonView<Widgets::MainMenuStoreButtonState>>("storeButtonView"),
              &SubView<MainMenuZombieSelectorView>("zombieSelectorView")};
    // The handler is bound once and asks for the current state at the time of the tap, so it
    // serves whichever state the view then has and does nothing without one.
    Node("statsButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OpenStats();
    });
    Node("settingsButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OpenSettings();
    });
}

void MainMenuControlsPanelView::Render(Widgets::MainMenuControlsPanelState& s) {
    Show(*adOffers_, s.AdOffersChild());
    // Matches parts_ by index, not the panel's own child order: here the shop comes before the
    // store, while among the panel's children the store is 13 and the shop 14. The loop below is
    // bounded by parts_, so this list must not be shorter.
    hm::ui::State* const states[] = {s.PlayButton(),       s.LevelMapButton(), s.CityButton(),   s.MegaKnightButton(),
                                     s.ZombieCardsButton(), s.DailyMissionsButton(), s.LeaderboardButton(),
                                     s.SubscriptionButtonState(), s.LevelBar(), s.TimeLeft(), s.ZombieLeft(),
                                     s.GameActionsFeedbackState(), s.ShopButtonState(), s.StoreButtonState(),
                                     s.ZombieSelectorState()};
    for (size_t i = 0; i < parts_.size(); ++i) RenderPart(*parts_[i], states[i]);
}

//-------------------------------------------------------------------------------------------------
// 3. Play button and read-outs
//-------------------------------------------------------------------------------------------------
void MainMenuPlayButtonView::Awake() {
    PartView::Awake();
    contentPlayRoot_ = &Node("contentPlayRoot");
    // The function handed over looks up the state and returns the action to run, or an empty
    // function when the view has no state. The throttle keeps quick repeated taps from starting
    // the level again within kThrottleSeconds.
    throttle_ = ClickThrottledExtension::ClickThrottled(
        &Node("playButton", NodeKind::Button),
        [this]() -> std::function<void()> {
            Widgets::MainMenuPlayButtonState* state = Current();
            if (!state) return {};
            return [state] { state->Play(); };
        },
        kThrottleSeconds);
}

void MainMenuPlayButtonView::Render(Widgets::MainMenuPlayButtonState& state) {
    const bool visible = state.Visible();
    // The number is read only for a visible button, since it comes from the main location's row
    // and throws when that row is absent. A hidden button thus renders without the row.
    if (visible) SetVariable("current_level", Decimal(state.CurrentLevelNum()));
    SetVariable("battle_token", "");
    ApplyStyle(state.State());
    contentPlayRoot_->SetActive(visible);
}

void MainMenuLevelBarView::Awake() {
    PartView::Awake();
    root_ = &Node("levelBarRoot");
}

void MainMenuLevelBarView::Render(Widgets::MainMenuLevelBarState& state) {
    // All figures are read only while the bar shows. With a main location index of 4 the bar reads
    // level 5 now and level 6 next.
    const bool visible = state.Visible();
    if (visible) {
        SetVariable("current_level", Decimal(state.CurrentLevelNum()));
        SetVariable("next_level", Decimal(state.NextLevelNum()));
        SetVariable("humans_left", Decimal(state.CurrentHumansCount()));
        SetVariable("zombie_count", Decimal(state.CurrentZombieCount()));
        SetVariable("bones_count", Decimal(state.CurrentBoneCount()));
        ApplyStyle(kDefault);
    }
    root_->SetActive(visible);
}

void MainMenuTimeLeftView::Awake() {
    PartView::Awake();
    activeRoot_ = &Node("timeLeftRoot");
    blink_.Attach(Node("timeBlink"));
}

void MainMenuTimeLeftView::Render(Widgets::MainMenuTimeLeftState& state) {
    const bool visible = state.Visible();
    // A total of zero seconds counts as a level without a time limit, so the timer stays hidden
    // even in battle.
    const bool shown = state.SecondsTotal() != 0 && visible;
    SetActive(*activeRoot_, shown);
    const std::int32_t left = state.SecondsLeft();
    // Tied to shown as well, so the blink also stops when the battle ends with little time left.
    blink_.SetEnabled(shown && left <= kBlinkAtOrBelow);
    // Minutes and seconds go into separate variables, with the seconds padded to two digits: 125
    // seconds left gives "2" and "05".
    const std::int32_t minutes = left / 60;
    char seconds[16];
    std::snprintf(seconds, sizeof(seconds), "%02d", static_cast<int>(left - 60 * minutes));
    SetVariable("time_left_m", Decimal(minutes));
    SetVariable("time_left_s", seconds);
    ApplyStyle(kDefault);
}

void MainMenuZombieLeftView::Awake() {
    PartView::Awake();
    activeRoot_ = &Node("zombieLeftRoot");
    blink_.Attach(Node("timeBlink"));
}

void MainMenuZombieLeftView::Render(Widgets::MainMenuZombieLeftState& state) {
    const std::int32_t total = state.ZombieTotal();
    const bool visible = state.Visible();
    // As with the timer, a total of zero hides the read-out; the state also reports zero when it
    // was given no zombie counters.
    const bool shown = total != 0 && visible;
    SetActive(*activeRoot_, shown);
    // The blink starts at a tenth of the total, rounded down, but at one zombie or more, so small
    // hordes still get a warning: a total of 25 blinks from 2 left, a total of 7 from 1 left.
    const std::int32_t threshold = total < 10 ? 1 : total / 10;
    blink_.SetEnabled(shown && state.ZombieLeft() <= threshold);
    SetVariable("zombie_left", Decimal(state.ZombieLeft()));
    SetVariable("zombie_total", Decimal(total));
    ApplyStyle(kDefault);
}

float MainMenuGameActionsFeedbackView::FillAmount() const { return progressFill_->FillAmount(); }
// Judges by position: true within half a layout unit of the resting place, which absorbs the
// rounding a tween may leave.
bool MainMenuGameActionsFeedbackView::BannerShown() const {
    return std::abs(BannerY() - rankContainerDefaultPosition_) < 0.5f;
}

void MainMenuGameActionsFeedbackView::Awake() {
    PartView::Awake();
    activeRoot_ = &Node("feedbackRoot");
    progressFill_ = &Node("progressFill", NodeKind::Image);
    rankName_ = &Node("rankName", NodeKind::Text);
    rankNameContainer_ = &Node("rankNameContainer");
    currentZombieCount_ = &Node("currentZombieCount", NodeKind::Text);
    targetZombieCount_ = &Node("targetZombieCount", NodeKind::Text);
    // Starting switched off makes the first visible Render see a change, and that change is what
    // fills in the rank details.
    activeRoot_->SetActive(false);
}

void MainMenuGameActionsFeedbackView::OnActivate() {
    // The state is remembered so that OnDeactivate unsubscribes from the very one subscribed to
    // here, whatever Current() returns by then.
    subscribed_ = Current();
    if (subscribed_)
        rankUpToken_ = subscribed_->OnRankUpEvent().Subscribe([this](const std::string& key) { OnRankUp(key); });
}

void MainMenuGameActionsFeedbackView::OnDeactivate() {
    if (subscribed_) subscribed_->OnRankUpEvent().Unsubscribe(rankUpToken_);
    subscribed_ = nullptr;
    // The fill sequence's callback holds a reference to the state, so the sequence must not run on
    // after the view lets that state go.
    fillTween_.Kill();
    rankTween_.Kill();
}

float MainMenuGameActionsFeedbackView::BannerY() const { return rankNameContainer_->Offset().y; }
// Up by its own height the banner is out of view: nothing masks it here, so it is switched off.
void MainMenuGameActionsFeedbackView::SetBannerY(float y) {
    // The hidden place is worked out from rankContainerDefaultPosition_, which has to be set
    // before the first call. With a resting place of 0 and a height of 60, hidden is -60 and the
    // banner is switched on above -59.5; the half unit keeps rounding from leaving it on at the
    // hidden end.
    rankNameContainer_->SetOffset({rankNameContainer_->Offset().x, y});
    const float hidden = rankContainerDefaultPosition_ - rankNameContainer_->Def().height.value_or(0);
    rankNameContainer_->SetActive(y > hidden + 0.5f);
}

void MainMenuGameActionsFeedbackView::RefreshRankDetails(Widgets::MainMenuGameActionsFeedbackState& state) {
    targetZombieCount_->SetText(Decimal(state.RankMaxZombieCount()));
    SetVariable("current_rank_number", Decimal(state.CurrentRankNumber()));
    ApplyStyle(kDefault);
}

void MainMenuGameActionsFeedbackView::Render(Widgets::MainMenuGameActionsFeedbackState& state) {
    const bool visible = state.Visible();
    // Runs on both showing and hiding. Clearing the remembered progress and rank along with the
    // fill makes the next battle animate from an empty bar instead of from where the last one
    // ended.
    if (activeRoot_->Active() != visible) {
        activeRoot_->SetActive(visible);
        lastProgressValue_ = 0;
        lastRankNumber_ = 0;
        fillTween_.Kill();
        progressFill_->SetFillAmount(0);
        if (visible) RefreshRankDetails(state);
    }
    // Done once in the view's life: the template's offset is the resting place, and after this
    // step the banner has been moved, so a second reading could take the hidden place for it. The
    // resting place is stored before SetBannerY, which needs it.
    if (visible && !isSetup_) {
        rankContainerDefaultPosition_ = BannerY();
        SetBannerY(rankContainerDefaultPosition_ - rankNameContainer_->Def().height.value_or(0));
        isSetup_ = true;
    }
    if (!visible) return;
    const float progress = state.RelativeProgressInCurrentRank();
    const std::int32_t rank = state.CurrentRankNumber();
    // Renders that change neither value must not restart the running fill. The rank is compared
    // too, because two ranks can have the same relative progress.
    if (std::abs(progress - lastProgressValue_) < 1e-6f && rank == lastRankNumber_) return;
    // Capped at the rank's maximum, so the count does not run past the target beside it: 12
    // zombies in a rank of 10 show as 10.
    currentZombieCount_->SetText(Decimal(std::min(state.CurrentZombieCount(), state.RankMaxZombieCount())));
    // Must come before the two assignments below: PlayFill compares against the previous rank and
    // starts from the previous progress.
    PlayFill(state, progress);
    lastProgressValue_ = progress;
    lastRankNumber_ = rank;
}

void MainMenuGameActionsFeedbackView::PlayFill(Widgets::MainMenuGameActionsFeedbackState& state, float progress) {
    // A fill still running is brought to its end first, so the new sequence does not compete with
    // it for the same node.
    if (fillTween_.IsActive()) fillTween_.Complete();
    hm::ui::ViewNode* fill = progressFill_;
    // Builds one leg of the fill with an explicit start value, because the second leg of a rank
    // change has to begin at the opposite end of the bar, not where the first leg stopped.
    const auto to = [fill](float end, float seconds, float from) {
        return hm::tween::To([fill] { return fill->FillAmount(); }, [fill](const float& v) { fill->SetFillAmount(v); }, end, seconds)
            .From(from);
    };
    fillTween_ = hm::tween::NewSequence();
    const std::int32_t rank = state.CurrentRankNumber();
    if (lastRankNumber_ == rank) {
        fillTween_.Append(to(progress, kFillSeconds, fill->FillAmount()).SetEase(hm::tween::Ease::OutExpo));
        return;
    }
    // A rank change runs the bar out of the old rank and into the new one. From rank 2 at 0.8 to
    // rank 3 at 0.1 it goes 0.8 to 1, then 0 to 0.1; the way back goes 0.1 to 0, then 1 to 0.8.
    const bool up = lastRankNumber_ < rank;
    fillTween_.Append(to(up ? 1.0f : 0.0f, kRankOutSeconds, lastProgressValue_).SetEase(hm::tween::Ease::Linear));
    // The rank number and target switch between the two legs, when the bar is full or empty, so
    // they do not change while the old rank's progress is still moving.
    fillTween_.AppendCallback([this, &state] { RefreshRankDetails(state); });
    fillTween_.Append(to(progress, kRankInSeconds, up ? 0.0f : 1.0f).SetEase(hm::tween::Ease::OutExpo));
}

void MainMenuGameActionsFeedbackView::OnRankUp(const std::string& rankNameKey) {
    rankName_->SetText(Foundation::Scripts::Styles::BindingsLocalizationProvider::GetLocalizedString(rankNameKey));
    // A second rank-up during the banner's run ends the first run before a new one is built, so
    // two sequences do not pull at the same offset.
    if (rankTween_.IsActive()) rankTween_.Complete();
    const float shown = rankContainerDefaultPosition_;
    // Same formula as in SetBannerY; the two must agree, or the banner would not be switched off
    // at the end of its way out.
    const float hidden = shown - rankNameContainer_->Def().height.value_or(0);
    const auto move = [this](float end, float seconds) {
        return hm::tween::To([this] { return BannerY(); }, [this](const float& y) { SetBannerY(y); }, end, seconds);
    };
    rankTween_ = hm::tween::NewSequence();
    rankTween_.Append(move(shown, kBannerSeconds).SetEase(hm::tween::Ease::OutBack));
    rankTween_.AppendInterval(RANK_PANEL_DURATION);
    rankTween_.Append(move(hidden, kBannerSeconds).SetEase(hm::tween::Ease::InBack));
}

//-------------------------------------------------------------------------------------------------
// 4. Menu buttons
//-------------------------------------------------------------------------------------------------
void MainMenuCityButtonView::Awake() {
    PartView::Awake();
    contentCityRoot_ = &Node("contentCityRoot");
    Node("cityButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->GoToCity();
    });
}

void MainMenuCityButtonView::Render(Widgets::MainMenuCityButtonState& state) { contentCityRoot_->SetActive(state.Visible()); }

void MainMenuLevelMapButtonView::Awake() {
    PartView::Awake();
    contentLevelMapRoot_ = &Node("contentLevelMapRoot");
    // Shares the play button's interval, so both level buttons react to repeated taps alike.
    throttle_ = ClickThrottledExtension::ClickThrottled(
        &Node("levelMapButton", NodeKind::Button),
        [this]() -> std::function<void()> {
            Widgets::MainMenuLevelMapButtonState* state = Current();
            if (!state) return {};
            return [state] { state->GoToLevelMap(); };
        },
        MainMenuPlayButtonView::kThrottleSeconds);
}

void MainMenuLevelMapButtonView::Render(Widgets::MainMenuLevelMapButtonState& state) {
    const bool visible = state.Visible();
    if (visible) {
        SetVariable("chapter", Widgets::RomanNumerals::ToRoman(state.Chapter()));
        // Every tenth level opens a chapter. Level index 20 gives chapter 20 / 10 + 1 = 3 with no
        // remainder, so "III" in the "Start" look; index 27 is still "III" but in "Continue".
        ApplyStyle(state.IsNewChapter() ? "Start" : "Continue");
    }
    contentLevelMapRoot_->SetActive(visible);
}

// The common half of the feature and polled buttons: it finds the content and badge nodes and
// binds the tap to the state's Open. Members are reached through this-> because the base class
// depends on TState, and plain names would not be looked up there.
template <class TState>
void MainMenuBadgeButtonView<TState>::Awake() {
    PartView::Awake();
    contentRoot_ = &this->Node("contentRoot");
    notificationRoot_ = &this->Node("notificationRoot");
    this->Node("openButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (this->Current()) this->Current()->Open();
    });
}

template <class TState>
void MainMenuFeatureButtonView<TState>::Render(TState& state) {
    const bool visible = state.Visible();
    this->contentRoot_->SetActive(visible);
    // The badge depends on visibility as well, and Notify is not even asked while the button is
    // hidden.
    this->notificationRoot_->SetActive(visible && state.Notify());
    this->ApplyStyle(kDefault);
}

template <class TState>
void MainMenuPolledButtonView<TState>::OnActivate() {
    // A negative value means that no poll is planned yet. Without the reset, a reactivated view
    // would go on with the time planned before it was put away.
    nextPoll_ = -1;
}

template <class TState>
void MainMenuPolledButtonView<TState>::Poll(TState& state) {
    this->contentRoot_->SetActive(state.Visible());
    this->notificationRoot_->SetActive(state.ShouldNotify());
}

template <class TState>
void MainMenuPolledButtonView<TState>::Render(TState& state) {
    Poll(state);
    this->ApplyStyle(kDefault);
}

template <class TState>
void MainMenuPolledButtonView<TState>::Update(const hm::ui::UiFrame& frame) {
    // The first update after activation only plans the next poll, since Render polls by itself;
    // later updates poll once the planned time has come. This way a change in the claim checks
    // that brings no render still reaches the badge, after about kPollSeconds.
    if (!this->Current() || (nextPoll_ >= 0 && frame.unscaledTime < nextPoll_)) return;
    if (nextPoll_ >= 0) Poll(*this->Current());
    nextPoll_ = frame.unscaledTime + kPollSeconds;
}

// Serves both the store and the shop button. Their templates name the button differently, so
// several names are tried, and one that is absent or is not a button is passed over.
template <class TState>
void MainMenuLockedButtonView<TState>::Awake() {
    PartView::Awake();
    notifyRoot_ = &this->Node("notifyRoot");
    activeRoot_ = &this->Node("activeRoot");
    lockedRoot_ = &this->Node("lockedRoot");
    // The click stays bound while locked: the locked look decides whether it can be tapped.
    for (const char* name : {"storeButton", "shopButton", "lockedButton"})
        if (hm::ui::ViewNode* button = this->FindNode(name); button && button->Kind() == NodeKind::Button)
            button->OnClick().Subscribe([this] {
                if (auto* state = this->Current()) {
                    // Settled at compile time: the store state has no OpenShop and the shop state
                    // no OpenStore, so an ordinary if would not compile.
                    if constexpr (std::is_same_v<TState, Widgets::MainMenuStoreButtonState>)
                        state->OpenStore();
                    else
                        state->OpenShop();
                }
            });
}

template <class TState>
void MainMenuLockedButtonView<TState>::Render(TState& state) {
    // Read before any node is touched: the lock comes from the main location's index, and if that
    // lookup throws, the button keeps its former look.
    const bool locked = state.Locked();
    notifyRoot_->SetActive(state.Notify());
    activeRoot_->SetActive(!locked);
    lockedRoot_->SetActive(locked);
    this->ApplyStyle(kDefault);
}

void MainMenuSubscriptionButtonView::Awake() {
    PartView::Awake();
    root_ = &Node("subscriptionRoot");
    Node("subscriptionButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Show();
    });
}

void MainMenuSubscriptionButtonView::Render(Widgets::MainMenuSubscriptionButtonState& state) {
    ApplyStyle(kDefault);
    root_->SetActive(state.IsVisible());
}

//-------------------------------------------------------------------------------------------------
// 5. Toast
//-------------------------------------------------------------------------------------------------
void MainMenuToastView::Awake() {
    PartView::Awake();
    hint_ = &Node("tapToSpawnZombieTutorialRoot");
    toastRoot_ = &Node("toastRoot");
}

void MainMenuToastView::OnActivate() {
    // A toast still up when the view was last put away must not reappear with the new state.
    toastRoot_->SetActive(false);
    subscribed_ = Current();
    if (subscribed_)
        toastToken_ = subscribed_->ShowToastEvent().Subscribe(
            [this](const std::string& key, glm::vec2 tap) { ShowToast(key, tap); });
}

void MainMenuToastView::OnDeactivate() {
    if (subscribed_) subscribed_->ShowToastEvent().Unsubscribe(toastToken_);
    subscribed_ = nullptr;
}

void MainMenuToastView::Update(const hm::ui::UiFrame& frame) {
    if (!toastRoot_->Active()) return;
    // The parent box can change with a layout after the toast was raised, so the place is worked
    // out again while it shows.
    PlaceToast();
    // The clock starts at the first update that sees the toast, not when the event arrived, so it
    // gets its full kToastSeconds from there.
    if (shownAt_ < 0) shownAt_ = frame.unscaledTime;
    if (frame.unscaledTime - shownAt_ >= kToastSeconds) toastRoot_->SetActive(false);
}

void MainMenuToastView::Render(Widgets::MainMenuToastState& state) {
    SetVariable("zombie_spawn_cost", BigString::ToString(state.ZombieSpawnCost()));
    ApplyStyle(kDefault);
    hint_->SetActive(state.ShowTapToSpawnZombieTutorial());
}

// The toast stands centred across and at the tap's height. Screen pixels count rows from the
// bottom; the toast's parent box spans the screen, so the tap's share of the height carries over
// (placed again each frame: the box is the last layout's).
void MainMenuToastView::ShowToast(const std::string& key, glm::vec2 tapPixels) {
    // Switched off while the new style and place are set, and on again at the end; a toast that is
    // still up is thereby replaced, not stacked.
    toastRoot_->SetActive(false);
    ApplyStyle(key, "toastStyle");
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    const float screenHeight =
        static_cast<float>(engine ? engine->GetScreen().Height() : hm::engine::Screen::kDefaultHeight);
    // Turns a height counted from the bottom into a share from the top. A tap at pixel 1440 of
    // 1920 gives 1 - 0.75 = 0.25. The clamp keeps a tap outside the screen at its edge.
    toastFromTop_ = std::clamp(1.0f - tapPixels.y / screenHeight, 0.0f, 1.0f);
    PlaceToast();
    toastRoot_->SetActive(true);
    shownAt_ = -1;
}

void MainMenuToastView::PlaceToast() {
    const hm::ui::ViewNode* parent = toastRoot_->Parent();
    const float height = parent ? parent->layoutRect.height : 0.0f;
    // The offset is measured from the middle of the parent and grows downwards: with a share of
    // 0.25 and a parent 800 high it is 200 - 400 = -200, which is above the centre. Without a
    // parent the height is 0, and so is the offset.
    toastRoot_->SetOffset({0.0f, toastFromTop_ * height - height / 2.0f});
}

//-------------------------------------------------------------------------------------------------
// 6. Zombie selector
//-------------------------------------------------------------------------------------------------
void MainMenuZombieSelectorView::Awake() {
    PartView::Awake();
    energy_ = &Node("energyView", NodeKind::Host);
    types_ = &Node("zombieTypeView", NodeKind::Host);
    root_ = &Node("selectorRoot");
}

void MainMenuZombieSelectorView::Render(Widgets::MainMenuZombieSelectorState& state) {
    Show(*energy_, state.EnergyChild());
    // The selector can exist without a deck row, in which case the child is null and its host is
    // left alone.
    if (const hm::ui::ChildState* types = state.TypesChild()) Show(*types_, *types);
    root_->SetActive(state.Visible());
}

void ZombieTypeView::Awake() {
    PartView::Awake();
    button_ = &Node("button", NodeKind::Button);
    selectedImage_ = &Node("selectedImage");
    reloadingImage_ = &Node("reloadingImage", NodeKind::Image);
    icon_ = &Node("icon", NodeKind::Image);
    lockRoot_ = &Node("lockRoot");
    progressRoot_ = &Node("progressRoot");
    progressSlider_ = &Node("progressSlider", NodeKind::Slider);
    button_->OnClick().Subscribe([this] {
        if (Current()) Current()->Select();
    });
}

void ZombieTypeView::Render(Widgets::ZombieTypeState& state) {
    const bool selected = state.Selected();
    const bool unlocked = state.Unlocked();
    selectedImage_->SetActive(selected);
    SetActive(*lockRoot_, !unlocked);
    // True only for a maximum above zero, so this flag also guards the division below.
    const bool progress = state.ProgressVisible();
    SetActive(*progressRoot_, progress);
    if (progress)
        progressSlider_->SetValue(static_cast<float>(state.CurrentProgress()) / static_cast<float>(state.MaxProgress()));
    // A locked card cannot be chosen, and the selected one has nothing left to do on a tap.
    button_->SetInteractable(unlocked && !selected);
    icon_->SetSprite(state.Icon());
    SetVariable("current_progress", Decimal(state.CurrentProgress()));
    SetVariable("max_progress", Decimal(state.MaxProgress()));
    SetVariable("cost", BigString::ToString(state.Cost()));
    SetVariable("level_lock", Decimal(state.LevelLock()));
    ApplyStyle(state.Style());
}

void ZombieTypeView::Update(const hm::ui::UiFrame&) {
    // Refreshed per frame rather than in Render, so the cover follows the energy as it fills. For
    // an unlocked card costing 20 with 5 energy the image is filled to 1 - 5 / 20 = 0.75.
    if (Current()) reloadingImage_->SetFillAmount(Current()->ReloadingProgress().ToFloatUnsafe());
}

//-------------------------------------------------------------------------------------------------
// 7. World layers
//-------------------------------------------------------------------------------------------------
void LevelMapLabelView::Render(Widgets::LevelMapLabelState& state) {
    const bool visible = state.Visible();
    Root().SetActive(visible);
    // A hidden label keeps its old text and world position; LateUpdate leaves it alone while the
    // root is off.
    if (!visible) return;
    worldPosition_ = state.WorldPosition();
    const bool enemy = state.IsEnemy();
    // An enemy takes precedence, so a label that is both gets the unit name and the "Enemy" style.
    // A label that is neither shows its key as it stands.
    const bool construction = !enemy && state.IsConstruction();
    SetVariable("name", enemy ? NameOf("UNIT_", state.Key()) : construction ? NameOf("CONSTRUCTION_", state.Key()) : state.Key());
    ApplyStyle(enemy ? "Enemy" : construction ? "Construction" : kDefault);
}

void LevelMapLabelView::LateUpdate(const hm::ui::UiFrame&) {
    if (Current() && Root().Active()) Widgets::WorldAnchor::Place(Root(), BoxOf(*Current()), worldPosition_, kLift);
}

void UnitNameView::Render(Widgets::UnitNameState& state) {
    SetVariable("unit_key", NameOf("UNIT_", state.Key()));
    ApplyStyle(kDefault);
}

void UnitNameView::LateUpdate(const hm::ui::UiFrame&) {
    // The position is read from the state each frame, so the name follows a moving unit without a
    // new render; the level map label uses the position stored by its last visible render.
    if (Current()) Widgets::WorldAnchor::Place(Root(), BoxOf(*Current()), Current()->WorldPosition());
}

void MainMenuAutoSpawnView::Awake() {
    PartView::Awake();
    progress_ = &Node("progress", NodeKind::Image);
    root_ = &Node("autoSpawnRoot");
}

void MainMenuAutoSpawnView::Render(Widgets::MainMenuAutoSpawnState& state) {
    progress_->SetFillAmount(state.Progress());
    const bool active = state.Active();
    root_->SetActive(active);
    // The position is taken over only while the indicator is active; placed_ then tells LateUpdate
    // whether there is a current position to use.
    if (active) worldPosition_ = state.Position();
    placed_ = active;
}

void MainMenuAutoSpawnView::LateUpdate(const hm::ui::UiFrame&) {
    if (!placed_ || Root().Parent() == nullptr) return;
    // Anchored by the parent's box, as this sub view is part of a larger template, unlike the
    // labels above, which use the box of their own state.
    Widgets::WorldAnchor::Place(Root(), Root().Parent()->layoutRect, worldPosition_);
}

// The templated parts used above.
template class MainMenuFeatureButtonView<Widgets::MainMenuMegaKnightButtonState>;
// The member definitions of these templates live in this file, so code that sees just the header
// relies on the instantiations listed here. A button with a new state type needs a line of its
// own.
template class MainMenuFeatureButtonView<Widgets::MainMenuZombieCardsButtonState>;
template class MainMenuPolledButtonView<Widgets::MainMenuDailyMissionsButtonState>;
template class MainMenuPolledButtonView<Widgets::MainMenuLeaderboardButtonState>;
template class MainMenuLockedButtonView<Widgets::MainMenuStoreButtonState>;
template class MainMenuLockedButtonView<Widgets::MainMenuShopButtonState>;

}  // namespace BWK::Hollowmere::UI::Code::Views

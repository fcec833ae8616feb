/*
 * Connects the construction states to their view templates. Registration pairs each widget type
 * with a factory for its state, and all but the choosing ConstructionWidget get a view as well.
 * Awake finds a view's nodes and subscribes its buttons, and Render copies the state's current
 * values into text variables, node flags and bars. Clicks travel the other way, from the button to
 * the current state's method. Awake has to come before Render, which uses the node pointers stored
 * there.
 */
#include "ui/features/constructions/ConstructionPanelViews.h"

#include "foundation/numeric/BigString.h"
#include "ui/app/widgets/common/GemsText.h"
#include "ui/app/modules/UiViewTemplates.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
constexpr const char* kDefault = "Default";

// The template is looked up during this call, so an unknown name shows up at registration and not
// when a panel first opens.
template <class TView>
hm::ui::ViewReference ViewOf(const std::string& templateName) {
    return hm::ui::ViewReference::Of<TView>(UiViewTemplates::Get(templateName));
}

// Registers `TState(view, constructions)` for `TWidget`.
template <class TWidget, class TState, class TView>
void RegisterPanel(const std::string& templateName, ECS::Code::Construction::ConstructionsModel* constructions) {
    // The factory keeps a copy of the view reference and the bare model pointer, and builds a new
    // state from them on each call. The model is not owned here, so it must outlive the
    // registration and the states made from it.
    const hm::ui::ViewReference view = ViewOf<TView>(templateName);
    hm::ui::StateProvider::Register<TWidget>([view, constructions] { return std::make_unique<TState>(view, constructions); });
}


}  // namespace

void ConstructionAvailableView::Awake() {
    TimedPartOf::Awake();
    begin_ = &Node("beginConstructionButton", NodeKind::Button);
    battle_ = &Node("battleForConstructionButton", NodeKind::Button);
    // The handler is bound once but looks up the current state at each click, so it follows a
    // change of state and does nothing while there is none.
    begin_->OnClick().Subscribe([this] {
        if (Current()) Current()->BeginConstruction();
    });
    battle_->OnClick().Subscribe([this] {
        if (Current()) Current()->BattleForConstruction();
    });
    buildRoot_ = &Node("buildRoot");
    noCurrencyRoot_ = &Node("noCurrencyRoot");
    battleRoot_ = &Node("battleRoot");
    costPanel_ = &Node("costPanel", NodeKind::Host);
}

void ConstructionAvailableView::Render(Widgets::ConstructionAvailableState& state) {
    const bool canBuild = state.CanBuild(), canBattle = state.CanBattle(), shouldBattle = state.ShouldBattle();
    SetVariable("construction_name", state.ConstructionName());
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("max_rank", std::to_string(state.MaxRank()));
    SetTime(state.BuildTimeSeconds());
    // At most one of the three roots is active. Without a due battle, canBuild picks between the
    // build and no-currency roots; with one, only the battle root can show, and it stays hidden
    // while canBattle is false.
    SetActive(*buildRoot_, canBuild && !shouldBattle);
    SetActive(*noCurrencyRoot_, !canBuild && !shouldBattle);
    SetActive(*battleRoot_, canBattle && shouldBattle);
    begin_->SetInteractable(canBuild);
    battle_->SetInteractable(canBattle);
    Show(*costPanel_, state.Cost());
    ApplyStyle(kDefault);
}

void ConstructionBuildingView::Awake() {
    TimedPartOf::Awake();
    Node("buildInstantlyButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->BuildInstantly();
    });
    // Unlike the button, these two nodes may be absent from a template, so Render tests each
    // pointer before using it.
    progressImage_ = FindNode("buildingProgressImage");
    progressSlider_ = FindNode("buildingProgressSlider");
}

void ConstructionBuildingView::Render(Widgets::ConstructionBuildingState& state) {
    // Time, percent and bar all come from this one pair of readings, so they agree within a
    // render. With 3600 seconds in total and 900 remaining, the time shows 15 minutes, the percent
    // 75 and the bar 0.75.
    const std::int32_t total = state.BuildTimeSeconds(), remaining = state.TimeRemainingSeconds();
    SetVariable("amount", std::to_string(state.Amount()));
    SetVariable("amount_gems", Widgets::Common::GemsText(state.Amount()));
    SetTime(remaining);
    SetVariable("construction_name", state.ConstructionName());
    SetVariable("build_percent", std::to_string(Widgets::ConstructionBuildingState::BuildPercent(total, remaining)));
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("max_rank", std::to_string(state.MaxRank()));
    ApplyStyle(kDefault);
    const float progress = Widgets::ConstructionBuildingState::Progress(total, remaining);
    if (progressImage_) progressImage_->SetFillAmount(progress);
    if (progressSlider_) progressSlider_->SetValue(progress);
}

void ConstructionCompletedView::Render(Widgets::ConstructionCompletedWState& state) {
    SetVariable("construction_name", state.ConstructionName());
    ApplyStyle(kDefault);
}

void ConstructionLockedView::Render(Widgets::ConstructionLockedState& state) {
    SetVariable("construction_name", state.ConstructionName());
    ApplyStyle(kDefault);
}

void ConstructionLevelLockedView::Render(Widgets::ConstructionLevelLockedState& state) {
    SetVariable("construction_name", state.ConstructionName());
    SetVariable("unlock_level", state.UnlockLevel());
    ApplyStyle(kDefault);
}

// Taking the interface lets one view draw both the priced rows and the free row.
void ConstructionCostView::Render(Widgets::IConstructionCostState& state) {
    const Skerrow::Numeric::BigDouble cost = state.Cost();
    // A free row leaves the variable alone and differs only by its "Free" style.
    if (cost > Skerrow::Numeric::BigDouble::Zero) SetVariable("cost", Skerrow::Numeric::BigString::ToString(cost));
    ApplyStyle(state.Style());
}

void MaxBuildingView::Awake() {
    PartOf::Awake();
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OnClose();
    });
    Node("finishButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OnFinish();
    });
}

void MaxBuildingView::Render(Widgets::MaxBuildingState& state) {
    // Each getter asks the model again for the cheapest build, so the price and the key are not
    // stored between renders.
    SetVariable("price_gems", std::to_string(state.PriceGems()));
    SetVariable("price_gems_text", Widgets::Common::GemsText(state.PriceGems()));
    SetVariable("construction_key", state.ConstructionKey());
    ApplyStyle(kDefault);
}

void RegisterConstructionPanel(ECS::Code::Construction::ConstructionsModel* constructions, const ConstructionPanelTemplates& views) {
    namespace W = Widgets;
    // This state only chooses another widget and draws nothing itself, so it is registered without
    // a view.
    hm::ui::StateProvider::Register<W::ConstructionWidget>([constructions] { return std::make_unique<W::ConstructionState>(constructions); });
    RegisterPanel<W::ConstructionAvailableWidget, W::ConstructionAvailableState, ConstructionAvailableView>(views.available, constructions);
    RegisterPanel<W::ConstructionBuildingWidget, W::ConstructionBuildingState, ConstructionBuildingView>(views.building, constructions);
    RegisterPanel<W::ConstructionCompletedWidget, W::ConstructionCompletedWState, ConstructionCompletedView>(views.completed, constructions);
    RegisterPanel<W::ConstructionLockedWidget, W::ConstructionLockedState, ConstructionLockedView>(views.locked, constructions);
    RegisterPanel<W::ConstructionLevelLockedWidget, W::ConstructionLevelLockedState, ConstructionLevelLockedView>(views.levelLocked,
                                                                                                              constructions);
    RegisterPanel<W::ConstructionCostWidget, W::ConstructionCostState, ConstructionCostView>(views.cost, constructions);
    // The free row shares the cost template, but its state takes no model, so RegisterPanel's
    // two-argument construction does not fit it.
    const hm::ui::ViewReference cost = ViewOf<ConstructionCostView>(views.cost);
    hm::ui::StateProvider::Register<W::ConstructionFreeCostWidget>([cost] { return std::make_unique<W::ConstructionFreeCostState>(cost); });
    RegisterPanel<W::MaxBuildingWidget, W::MaxBuildingState, MaxBuildingView>(views.maxBuilding, constructions);
}

}  // namespace BWK::Hollowmere::UI::Code::Views

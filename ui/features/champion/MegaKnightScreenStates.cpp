/*
 * Turns the merge result, card info and hero selection popups into child builders, and their
 * buttons into calls on the inventory model or the hero type system. The merge popup copies the
 * pick's preview into its own fields at construction, while the other two look their row up again
 * on each call. Hero selection edits a preview held by the hero type system: a tile moves it,
 * SelectHero applies it and Close puts it back. Each Close copies the widget's callback and calls
 * it last, after the model or hero work is done.
 */
#include "ui/features/champion/MegaKnightScreenStates.h"

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/champion/MegaKnightCardParametersUtils.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;
using Analytics::SendClick;
using Skerrow::Numeric::BigDouble;

namespace {
hm::ui::WidgetPtr Placeholder() { return std::make_shared<hm::ui::Empty>(); }
}  // namespace

// ---- Merge result popup ----

MegaKnightMergeProcessState::MegaKnightMergeProcessState(hm::ui::ViewReference view, MegaKnightInventoryModel& model,
                                                         ECS::Code::MegaKnight::MegaKnightMergeEquipmentEvent* mergeEvent)
    : ViewState(std::move(view)), model_(model), mergeEvent_(mergeEvent) {
    // Fills the fields that the builders below read. Later changes to the pick don't reach them,
    // so the popup keeps showing the merge it was opened for. A pick of rank 2 cards gives three
    // parts built by Card(2) and a result built by Card(3).
    hasPreview_ = model_.TryGetMergePreview(cardKey_, cardRank_, nextRank_, level_);
    for (std::size_t i = 0; i < kParts; ++i)
        parts_[i] = &CreateChild([this](hm::ui::BuildContext&) { return Card(cardRank_); });
    result_ = &CreateChild([this](hm::ui::BuildContext&) { return Card(nextRank_); });
    parameters_ = &CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
        // Without a preview cardKey_ names no item, and GetItemDef throws for a key that has no
        // row, so this test has to come first.
        if (!hasPreview_) return Placeholder();
        return std::make_shared<hm::ui::Grid>(hm::ui::Grid::Setup{
            .children = MegaKnightCardParametersUtils::GetUpgradeParametersWidgets(model_.GetItemDef(cardKey_), cardRank_, nextRank_),
            .maxCrossAxisExtent = kWidth,
            .crossAlign = hm::ui::Align::Center});
    });
}

// Parts and result share the key and level and differ only in the rank passed in.
hm::ui::WidgetPtr MegaKnightMergeProcessState::Card(std::int32_t rank) const {
    if (!hasPreview_) return Placeholder();
    return std::make_shared<MegaKnightPreviewCardWidget>(cardKey_, rank, level_);
}

void MegaKnightMergeProcessState::InitState() {
    Analytics::SendNavigation(MegaKnightMergeProcessWidget::kRoute, AnalyticsNavigationEventAction::Open);
}

void MegaKnightMergeProcessState::Dispose() {
    Analytics::SendNavigation(MegaKnightMergeProcessWidget::kRoute, AnalyticsNavigationEventAction::Close);
}

void MegaKnightMergeProcessState::Close() {
    // A pick that can no longer merge (merged by the bot meanwhile, say) only logs in the model:
    // then there is no merge to report.
    const bool merging = model_.CanMerge();
    // CanMerge is read before this call because afterwards it would answer for the cards and pick
    // that the merge left behind. The merge doesn't depend on mergeEvent_: with a null event it
    // still happens and is just not announced.
    model_.FinishMerge();
    if (merging && mergeEvent_ != nullptr) mergeEvent_->NextFrame({});
    const std::function<void()> onComplete = Widget().OnComplete;  // a copy: completing pops the route
    if (onComplete) onComplete();
}

// ---- Card info popup ----

hm::ui::RoutePtr MegaKnightCardInfoWidget::BuildRoute(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel) {
    // The builder captures key, rank and level by value, so it needs nothing from the caller once
    // this returns. The popup's OnClose is bound to the route that the builder is handed.
    return OwnFadeRoute({kRoute, hm::ui::ModalType::Popup}, kFade, kFade, [cardKey, cardRank, cardLevel](const OwnRoutePtr& own) {
        auto popup = std::make_shared<MegaKnightCardInfoWidget>(cardKey, cardRank, cardLevel);
        popup->OnClose = PopOwn(own);
        return popup;
    });
}

MegaKnightCardInfoState::MegaKnightCardInfoState(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
    : ViewState(std::move(view)),
      model_(model),
      parameters_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          // The builder uses model_ through Row(), so model_ must stay declared before
          // parameters_. The row comes from the widget's key and the rank from the widget itself.
          return std::make_shared<hm::ui::Grid>(hm::ui::Grid::Setup{
              .children = MegaKnightCardParametersUtils::GetParametersWidgets(Row(), Widget().CardRank),
              .maxCrossAxisExtent = kWidth,
              .crossAlign = hm::ui::Align::Start});
      })) {}

std::string MegaKnightCardInfoState::CategoryStyle() const { return ECS::Code::MegaKnight::CategoryName(Row().category); }

void MegaKnightCardInfoState::InitState() {
    Analytics::SendNavigation(MegaKnightCardInfoWidget::kRoute, AnalyticsNavigationEventAction::Open);
}

void MegaKnightCardInfoState::Dispose() {
    Analytics::SendNavigation(MegaKnightCardInfoWidget::kRoute, AnalyticsNavigationEventAction::Close);
}

void MegaKnightCardInfoState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing pops the route
    if (onClose) onClose();
}

// ---- Hero selection ----

MegaKnightSelectHeroState::MegaKnightSelectHeroState(hm::ui::ViewReference view, Inputs inputs)
    : ViewState(std::move(view)), in_(std::move(inputs)), heroesState_(CreateChild([this](hm::ui::BuildContext&) {
          return BuildHeroes();
      })) {
    // Inputs defaults each field to null or empty and the methods use them without further checks,
    // so a forgotten one is reported here by name rather than at its first use.
    if (!in_.units || !in_.model || !in_.heroes || !in_.heroKey || !in_.currentLevelIndex)
        throw hm::core::InvalidOperationException("The hero selection needs the units, the inventory model, the hero type "
                                                  "system, the hero key and the current level");
}

// Unit, hero row, Selected and Locked all go through this key, so they describe the same hero.
// With "a" active and "b" previewed they answer for "b" and Selected is false; with no preview
// they answer for "a" and Selected is true.
std::string MegaKnightSelectHeroState::UnitKey() const {
    const std::string& previewed = in_.heroes->SelectedHero();
    return previewed.empty() ? in_.heroKey->Value() : previewed;
}

std::int32_t MegaKnightSelectHeroState::Rank() const {
    const auto hero = Hero();
    // The row carries rank as a pointer to a variable, and a hero without one counts as rank 0.
    // Points treats its pointer the same way.
    return hero.rank != nullptr ? hero.rank->Value() : 0;
}

BigDouble MegaKnightSelectHeroState::Points() const {
    const auto hero = Hero();
    return hero.points != nullptr ? hero.points->Value() : BigDouble::Zero;
}

hm::ui::WidgetPtr MegaKnightSelectHeroState::BuildHeroes() {
    const bool locked = Locked();
    // The tiles capture this pointer instead of the state, so their callbacks don't rely on the
    // state being alive.
    ECS::Code::MegaKnight::HeroesTypeSystem* heroes = in_.heroes;
    std::vector<hm::ui::WidgetPtr> tiles;
    for (const ECS::Code::Units::UnitModel* unit : in_.units->Values()) {
        if (unit->Behaviour() != kHeroBehaviour) continue;
        tiles.push_back(std::make_shared<MegaKnightHeroWidget>(
            locked, unit->Key(), [heroes](const std::string& heroKey) { heroes->SelectHero(heroKey); }));
    }
    return std::make_shared<hm::ui::Grid>(
        hm::ui::Grid::Setup{.children = std::move(tiles), .maxCrossAxisExtent = kWidth, .crossAlign = hm::ui::Align::Center});
}

void MegaKnightSelectHeroState::Close() {
    SendClick(kPlacement, "close");
    // The preview belongs to the shared hero type system and would outlast this screen, so it is
    // reset before the route is popped.
    in_.heroes->SelectHero(in_.heroKey->Value());
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing pops the route
    if (onClose) onClose();
}

void MegaKnightSelectHeroState::SelectHero() {
    SendClick(kPlacement, "select_hero");
    // Locked adds 1 to the zero-based level index: with a required level of 5, index 3 is level 4
    // and locked, index 4 is level 5 and open. ApplyHero takes no key; it works on the hero that
    // the tiles previewed.
    if (Locked()) return;  // the button is hidden then; a hero above the level is never fielded
    in_.heroes->ApplyHero();
    // The champion fielded is progress: saved now rather than at the next pause.
    Skerrow::Globals::GlobalsSaveControl::Save();
}

void MegaKnightHeroState::Select() {
    // A copy keeps the function alive while it runs, whatever the new selection does to this
    // tile's widget.
    const std::function<void(const std::string&)> onSelect = Widget().OnSelect;
    if (onSelect) onSelect(Widget().HeroKey);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

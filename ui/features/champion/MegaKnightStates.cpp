/*
 * Lays out the inventory screen as one scroll grid, with the equipment or merge panel above the
 * card tiles, and handles the buttons of each part. Selection, mode, sort, filter and merge pick
 * live in the shared inventory model, so the parts don't call each other: a button changes the
 * model, and the builders that read it produce the new content. Card info and the merge result are
 * pushed on the navigator above, while hero selection goes through the app flow. The model
 * outlives the screen, so Dispose disconnects from it and then resets its transient state.
 */
#include "ui/features/champion/MegaKnightStates.h"

#include "platform/core/Log.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/menu/main_menu/MainMenuStates.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;
using Analytics::SendClick;
using ECS::Code::MegaKnight::MegaKnightItemCategory;
using Mode = MegaKnightInventoryModel::InventoryMode;
using Skerrow::Numeric::BigDouble;

namespace {
constexpr const char* kPlacement = "mega_knight_inv";
hm::ui::WidgetPtr Placeholder() { return std::make_shared<hm::ui::Empty>(); }

// The navigator above `state`, or null, logged with what it was to show.
hm::ui::NavigatorState* NavigatorFor(const hm::ui::State& state, const char* what) {
    // Callers return on null before they push or hide anything, so a missing navigator costs a log
    // entry and leaves the panel as it was.
    hm::ui::NavigatorState* navigator = hm::ui::NavigatorState::Of(state.Context());
    if (navigator == nullptr) hm::core::Log::Error(state.TypeName() + " has no navigator to show " + what + " on");
    return navigator;
}
}  // namespace

// ---- Inventory ----

MegaKnightInventoryState::MegaKnightInventoryState(hm::ui::ViewReference view, MegaKnightInventoryModel& model,
                                                   ECS::Code::MegaKnight::HeroesTypeSystem* heroes)
    : ViewState(std::move(view)),
      model_(model),
      heroes_(heroes),
      content_(CreateChild([this](hm::ui::BuildContext&) { return BuildContent(); })) {}

void MegaKnightInventoryState::InitState() {
    // Wearing a card or switching mode changes the panel at the top of the grid, which may be
    // scrolled out of view by then. The connections are kept in members because the handlers
    // capture this and the model lives longer than the screen.
    itemUsed_ = model_.OnItemUsed.Connect([this](const std::string&) { ScrollToTop(); });
    modeChanged_ = model_.OnModeChanged.Connect([this](Mode) { ScrollToTop(); });
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open);
}

void MegaKnightInventoryState::Dispose() {
    // Both handlers go before RevertToDefaults, which puts the mode back to Equipment; a mode
    // signal raised there must not scroll a grid that is being torn down.
    itemUsed_ = {};
    modeChanged_ = {};
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close);
    model_.RevertToDefaults();
}

void MegaKnightInventoryState::ScrollToTop() {
    // The grid has no state until it is built, and then there is nothing to scroll. The target is
    // the spacer that BuildContent puts first.
    if (hm::ui::ScrollGridState* grid = scrollKey_.CurrentState()) grid->ScrollTo(kHeaderKey, 0);
}

void MegaKnightInventoryState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
    if (heroes_ != nullptr) heroes_->SelectHero("");
}

void MegaKnightInventoryState::Deselect() {
    // SelectedCardId returns a reference to the model's own string, which Deselect may change, so
    // the id is copied before it is passed back.
    const std::string selected = model_.SelectedCardId();
    if (!selected.empty()) model_.Deselect(selected);
}

hm::ui::WidgetPtr MegaKnightInventoryState::BuildContent() {
    const Mode mode = model_.Mode();
    std::vector<hm::ui::WidgetPtr> children;
    // The spacer's height follows the panel below it, and its key is the one ScrollToTop looks
    // for, so it has to stay the first child.
    const float top = mode == Mode::Merge ? kMergeSpacer : kEquipmentSpacer;
    children.push_back(hm::ui::Keyed<hm::ui::Container>(kHeaderKey, hm::ui::Container::Setup{.width = kWidth, .height = top}));
    if (mode == Mode::Merge) children.push_back(hm::ui::Keyed<MegaKnightMergeWidget>("inventory_merge"));
    else children.push_back(hm::ui::Keyed<MegaKnightEquipmentWidget>("inventory_equipment"));
    children.push_back(hm::ui::Keyed<MegaKnightCardsHeaderWidget>("inventory_cards_header"));
    // The list arrives filtered and sorted. In Equipment mode it lacks the worn cards, which the
    // panel's slots show instead, so a card doesn't appear twice.
    for (const MegaKnightInventoryModel::Item& card : model_.CardsSortedFiltered()) {
        auto tile = std::make_shared<MegaKnightCardWidget>(card.cardId, true);
        // The tile checks this mode to decide whether it may show the equip badge or the merge
        // badge.
        tile->InventoryMode = mode;
        children.push_back(std::move(tile));
    }
    children.push_back(
        hm::ui::Keyed<hm::ui::Container>("inventory_footer", hm::ui::Container::Setup{.width = kWidth, .height = kFooterHeight}));
    auto grid = std::make_shared<hm::ui::ScrollGrid>(hm::ui::Grid::Setup{
        .children = std::move(children), .maxCrossAxisExtent = kWidth, .crossAlign = hm::ui::Align::Center, .runSpacing = 12});
    // ScrollToTop finds the grid's state through this key; without it the call would do nothing.
    grid->SetKey(scrollKey_);
    return grid;
}

// ---- Cards header ----

std::string MegaKnightCardsHeaderState::SortStyle() const {
    return model_.SortMode() == MegaKnightInventoryModel::CardsSortMode::Rank ? "Rank" : "Type";
}

std::string MegaKnightCardsHeaderState::FilterStyle() const {
    const auto& filter = model_.CategoryFilter();
    return filter ? ECS::Code::MegaKnight::CategoryName(*filter) : "All";
}

void MegaKnightCardsHeaderState::Sort() {
    SendClick(kPlacement, "change_sort");
    using Sort = MegaKnightInventoryModel::CardsSortMode;
    model_.SetSort(model_.SortMode() == Sort::Type ? Sort::Rank : Sort::Type);
}

void MegaKnightCardsHeaderState::Filter() {
    SendClick(kPlacement, "change_filter");
    const auto& filter = model_.CategoryFilter();
    // Each press moves one step: no filter, Helmet, then the next enum value up to Shoes, then no
    // filter again. The step adds 1 to the number, so the categories from Helmet to Shoes must
    // have consecutive values, and one placed after Shoes needs the end test moved.
    if (!filter) model_.SetFilter(MegaKnightItemCategory::Helmet);
    else if (*filter == MegaKnightItemCategory::Shoes) model_.SetFilter(std::nullopt);
    else model_.SetFilter(static_cast<MegaKnightItemCategory>(static_cast<std::int32_t>(*filter) + 1));
}

// ---- Equipment panel ----

MegaKnightEquipmentState::MegaKnightEquipmentState(hm::ui::ViewReference view, const ECS::Code::Units::UnitsModel& units,
                                                   MegaKnightInventoryModel& model,
                                                   ECS::Code::MegaKnight::HeroesTypeSystem* heroes,
                                                   Skerrow::Globals::GlobalVariableString& heroKey, bool canSelectHero)
    : ViewState(std::move(view)), units_(units), model_(model), heroes_(heroes), heroKey_(heroKey), canSelectHero_(canSelectHero) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        // Slot i stands for Categories[i], the same index that Notifications uses for its flags,
        // so the two arrays must be filled in the same order.
        const MegaKnightItemCategory category = MegaKnightInventoryModel::Categories[i];
        slots_[i] = &CreateChild([this, category](hm::ui::BuildContext&) { return BuildSlot(category); });
    }
}

void MegaKnightEquipmentState::InitState() {
    // Starts the preview at the active hero, so that code reading SelectedHero has a key to match.
    // The hero type system is optional here.
    if (heroes_ != nullptr) heroes_->SelectHero(heroKey_.Value());
}

hm::ui::WidgetPtr MegaKnightEquipmentState::BuildSlot(MegaKnightItemCategory category) {
    std::string id;
    // The worn card is tested before the lock, so a card in a slot that counts as locked is still
    // shown. An empty slot gives a placeholder when open and the lock tile otherwise.
    if (model_.TryGetEquippedCardId(category, id) && !id.empty()) return std::make_shared<MegaKnightCardWidget>(id, true);
    if (!model_.IsSlotLocked(category)) return Placeholder();
    return std::make_shared<MegaKnightLockedSlotWidget>(category);
}

std::array<bool, MegaKnightEquipmentState::kSlots> MegaKnightEquipmentState::Notifications() const {
    std::array<bool, kSlots> flags{};
    for (std::size_t i = 0; i < kSlots; ++i) {
        const MegaKnightItemCategory category = MegaKnightInventoryModel::Categories[i];
        std::string worn;
        // Flags an open slot that is empty although a card for it exists. With a helmet available
        // and none worn the flag is true; once one is worn it is false, even if a better helmet is
        // waiting. An entry naming a card that is no longer owned counts as empty.
        flags[i] = model_.HasItemWithCategory(category) && !model_.TryGetEquippedCardId(category, worn) &&
                   !model_.IsSlotLocked(category);
    }
    return flags;
}

std::int32_t MegaKnightEquipmentState::Rank() const { return model_.MegaKnightRank(); }
BigDouble MegaKnightEquipmentState::Points() const { return model_.HeroDef().points->Value(); }
BigDouble MegaKnightEquipmentState::TotalPoints() const { return model_.HeroDef().GetTotalPoints(); }

void MegaKnightEquipmentState::Merge() {
    SendClick(kPlacement, "open_merge");
    model_.EnterMergeMode();
}

void MegaKnightEquipmentState::SelectHero() {
    SendClick(kPlacement, "open_select_hero");
    // Without an app flow above this panel the press has no effect beyond the click event.
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowSelectHero();
}

// ---- Merge panel ----

MegaKnightMergeState::MegaKnightMergeState(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
    : ViewState(std::move(view)), model_(model) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        slots_[i] = &CreateChild([this, i](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
            // The pick and the hide flag are read inside the builder, so a slot follows them as
            // they change. The pick can be shorter than the row of slots: with one card picked,
            // slot 0 shows it and the others stay placeholders.
            const std::vector<std::string>& pick = model_.CardIdsToMerge();
            if (!HideItems() && i < pick.size() && !pick[i].empty())
                return std::make_shared<MegaKnightCardWidget>(pick[i], false);
            return Placeholder();
        });
    }
}

// Only opens the popup. The cards are merged when that popup closes, in
// MegaKnightMergeProcessState::Close, so until then the model still holds the pick.
void MegaKnightMergeState::Merge() {
    SendClick(kPlacement, "start_merge_process");
    hm::ui::NavigatorState* navigator = NavigatorFor(*this, "the merge result");
    if (navigator == nullptr) return;
    // Empties the slots while the popup shows the same cards. This comes after the navigator
    // check, because only the popup's completion brings them back.
    hideItems_.SetValue(true);
    using Popup = MegaKnightMergeProcessWidget;
    const hm::tasks::Task<std::any> shown =
        navigator->Push(OwnFadeRoute({Popup::kRoute, hm::ui::ModalType::Popup}, Popup::kFade, Popup::kFade, [](const OwnRoutePtr& own) {
            auto popup = std::make_shared<Popup>();
            popup->OnComplete = PopOwn(own);
            return popup;
        }));
    // The panel may be gone by the time the popup completes. The lifetime is captured by value so
    // that it can be asked before this is touched.
    shown.OnCompleted([this, lifetime = Lifetime()] {
        if (!lifetime.IsDisposed()) hideItems_.SetValue(false);
    });
}

void MegaKnightMergeState::Cancel() {
    SendClick(kPlacement, "open_equipment");
    model_.ExitMergeMode();
}

// ---- Card tile ----

bool MegaKnightCardState::NotifyEquipment() const {
    // CanEquipById throws for an id that is not owned, so the two cheap tests come first and spare
    // tiles that can't show this badge the lookup.
    return Widget().CanNotify && Widget().InventoryMode == Mode::Equipment && model_.CanEquipById(Widget().CardId);
}

bool MegaKnightCardState::NotifyMerge() const {
    // The badge invites the first choice only. With three matching cards and an empty pick each of
    // them can show it; after one is picked no tile does.
    return Widget().CanNotify && Widget().InventoryMode == Mode::Merge && model_.CanMergeById(Widget().CardId) &&
           model_.CardIdsToMerge().empty();
}

void MegaKnightCardState::Select() {
    SendClick(kPlacement, "card_select");
    model_.Select(Widget().CardId);
}

void MegaKnightCardState::Use() {
    SendClick(kPlacement, "card_use");
    model_.Use(Widget().CardId);
}

void MegaKnightCardState::Info() {
    SendClick(kPlacement, "card_info");
    hm::ui::NavigatorState* navigator = NavigatorFor(*this, "the card");
    if (navigator == nullptr) return;
    const MegaKnightInventoryModel::Item card = Card();
    // The route stores the key, rank and level instead of the card's id, so the popup keeps
    // showing the card as it was when opened, even if that card is merged away. Nothing waits for
    // the popup's result, hence Forget.
    navigator->Push(MegaKnightCardInfoWidget::BuildRoute(card.cardKey, card.cardRank, card.cardLevel)).Forget();
}

void MegaKnightCardState::Remove() {
    SendClick(kPlacement, "card_remove");
    model_.Remove(Widget().CardId);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

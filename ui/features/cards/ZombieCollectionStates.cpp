/*
 * Turns the cards model into widgets for the collection screen and the deck. On the screen,
 * BuildContent takes its widgets from ContentChildren, which filters the model's cards through
 * VisibleCards, splits them into three groups, sorts these with the free functions and wraps the
 * cards in tiles. The deck's children read the model on their own, one builder per slot and one
 * for the waiting card. The states hold the model by reference and keep no card lists, so a group
 * is worked out afresh whenever it is asked for.
 */
#include "ui/features/cards/ZombieCollectionStates.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/layout/CanvasScale.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;
using ECS::Code::ZombieCollection::ZombieCardModel;
using ECS::Code::ZombieCollection::ZombieCardsModel;
using ECS::Code::ZombieCollection::ZombieCollectionCardsSortMode;

namespace {

// The sorts compare this number, so the rarity order is the numeric order of the enum; renumbering
// its values would reorder the collection.
int RarityNumber(const ZombieCardModel* card) { return static_cast<int>(card->Rarity()); }

hm::ui::WidgetPtr CardTile(const ZombieCardModel& card) { return std::make_shared<ZombieCollectionCardWidget>(card.Key(), true); }

}  // namespace

// Sorts its own copy, so the caller's list keeps its order. For A (rank 3, rarity 2), B (rank 3,
// rarity 1) and C (rank 5, rarity 2), Rank gives C, B, A, Rarity gives B, C, A and
// RarityDescending gives C, A, B.
ZombieCardPtrs OrderRevealed(ZombieCardPtrs cards, ZombieCollectionCardsSortMode mode) {
    // std::stable_sort needs a strict ordering: two cards equal in rank and rarity must compare
    // false both ways, hence < and > rather than <= or >=.
    const auto byRankThenRarity = [](const ZombieCardModel* a, const ZombieCardModel* b) {
        if (a->Rank() != b->Rank()) return a->Rank() > b->Rank();
        return RarityNumber(a) < RarityNumber(b);
    };
    const auto byRarityThenRank = [](const ZombieCardModel* a, const ZombieCardModel* b) {
        if (RarityNumber(a) != RarityNumber(b)) return RarityNumber(a) < RarityNumber(b);
        return a->Rank() > b->Rank();
    };
    const auto byRarityDescendingThenRank = [](const ZombieCardModel* a, const ZombieCardModel* b) {
        if (RarityNumber(a) != RarityNumber(b)) return RarityNumber(a) > RarityNumber(b);
        return a->Rank() > b->Rank();
    };
    switch (mode) {
        case ZombieCollectionCardsSortMode::Rarity:
            std::stable_sort(cards.begin(), cards.end(), byRarityThenRank);
            break;
        case ZombieCollectionCardsSortMode::RarityDescending:
            std::stable_sort(cards.begin(), cards.end(), byRarityDescendingThenRank);
            break;
        case ZombieCollectionCardsSortMode::Rank:
        default:
            std::stable_sort(cards.begin(), cards.end(), byRankThenRarity);
            break;
    }
    return cards;
}

ZombieCardPtrs OrderByRequiredLevel(ZombieCardPtrs cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](const ZombieCardModel* a, const ZombieCardModel* b) { return a->RequiredLevel() < b->RequiredLevel(); });
    return cards;
}

// Walks the slots from the left and spends one of canBeAdded on each empty one. With the deck {A,
// null, B} and canBeAdded 2, slots 1 and 3 get a badge, slot 3 because it lies past the deck's
// end; with 1, only slot 1 does. Zero or a negative count gives no badges.
std::array<bool, 4> DeckBadges(const ZombieCardPtrs& deck, std::int32_t canBeAdded) {
    std::array<bool, 4> badges{};
    for (std::size_t slot = 0; slot < badges.size() && canBeAdded > 0; ++slot) {
        // The length is tested first, since a deck shorter than four entries must not be read past
        // its end.
        const bool empty = slot >= deck.size() || deck[slot] == nullptr;
        if (!empty) continue;
        badges[slot] = true;
        --canBeAdded;
    }
    return badges;
}

// ---- ZombieCollectionState ----

ZombieCollectionState::ZombieCollectionState(ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      zombieCards_(zombieCards),
      content_(CreateChild([this](hm::ui::BuildContext&) { return BuildContent(); })) {}

void ZombieCollectionState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void ZombieCollectionState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void ZombieCollectionState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

float ZombieCollectionState::TopInset() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (!engine) return 0;
    const hm::engine::Screen& screen = engine->GetScreen();
    // The safe area counts from the lower-left corner: what lies above it is the top inset.
    const float pixels = static_cast<float>(screen.Height()) - (screen.SafeArea().y + screen.SafeArea().height);
    const float scale = hm::ui::CanvasScale(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    // Dividing by the scale turns pixels into layout units: on a screen 2000 high with a safe area
    // at y 100 and 1800 high, 100 pixels remain above it, which is 50 units at scale 2. The tests
    // keep the inset from going negative and avoid a division by zero.
    return pixels > 0 && scale > 0 ? pixels / scale : 0.0f;
}

// The common filter behind the three groups below. They split its result by Revealed and then
// CanDropFromChest, so a visible card falls into exactly one group. The pointers refer to the
// model's own cards, and their order here settles ties in the later stable sorts.
ZombieCardPtrs ZombieCollectionState::VisibleCards() const {
    ZombieCardPtrs visible;
    for (ZombieCardModel* card : zombieCards_.Values())
        if (card->VisibleInCollection() && !zombieCards_.InDeck(*card)) visible.push_back(card);
    return visible;
}

ZombieCardPtrs ZombieCollectionState::RevealedCards() const {
    ZombieCardPtrs cards;
    for (ZombieCardModel* card : VisibleCards())
        if (card->Revealed()) cards.push_back(card);
    return cards;
}

ZombieCardPtrs ZombieCollectionState::DroppableCards() const {
    ZombieCardPtrs cards;
    for (ZombieCardModel* card : VisibleCards())
        if (!card->Revealed() && card->CanDropFromChest()) cards.push_back(card);
    return cards;
}

ZombieCardPtrs ZombieCollectionState::LockedCards() const {
    ZombieCardPtrs cards;
    for (ZombieCardModel* card : VisibleCards())
        if (!card->Revealed() && !card->CanDropFromChest()) cards.push_back(card);
    return cards;
}

std::vector<hm::ui::WidgetPtr> ZombieCollectionState::ContentChildren() const {
    std::vector<hm::ui::WidgetPtr> children;
    children.push_back(hm::ui::Keyed<hm::ui::Container>(
        "card_collection_header", hm::ui::Container::Setup{.width = kWidth, .height = TopInset() + kHeaderHeight}));
    children.push_back(std::make_shared<ZombieCollectionDeckWidget>());
    const bool waiting = zombieCards_.CardToDeckAdd() != nullptr;
    if (waiting) return children;  // only the deck while a card waits for a slot

    // This header stays even when no card is revealed, unlike the two group headers further down.
    children.push_back(std::make_shared<ZombieCollectionRevealedHeaderWidget>());
    for (ZombieCardModel* card : OrderRevealed(RevealedCards(), zombieCards_.CardsSortMode())) children.push_back(CardTile(*card));
    if (const ZombieCardPtrs droppable = DroppableCards(); !droppable.empty()) {
        children.push_back(ZombieCollectionLockedHeaderWidget::ToBeFound());
        for (ZombieCardModel* card : OrderByRequiredLevel(droppable)) children.push_back(CardTile(*card));
    }
    if (const ZombieCardPtrs locked = LockedCards(); !locked.empty()) {
        children.push_back(ZombieCollectionLockedHeaderWidget::Locked());
        for (ZombieCardModel* card : OrderByRequiredLevel(locked)) children.push_back(CardTile(*card));
    }
    children.push_back(hm::ui::Keyed<hm::ui::Container>(
        "card_collection_footer", hm::ui::Container::Setup{.width = kWidth, .height = kFooterHeight}));
    return children;
}

// The header spacer and the footer are as wide as the row limit, so neither leaves room for a tile
// beside it.
hm::ui::WidgetPtr ZombieCollectionState::BuildContent() {
    return std::make_shared<hm::ui::ScrollGrid>(
        hm::ui::Grid::Setup{.children = ContentChildren(), .maxCrossAxisExtent = kWidth, .crossAlign = hm::ui::Align::Center});
}

// ---- Headers ----

std::string ZombieCollectionRevealedHeaderState::SortStyle() const {
    switch (zombieCards_.CardsSortMode()) {
        case ZombieCollectionCardsSortMode::Rank: return "Rank";
        case ZombieCollectionCardsSortMode::Rarity: return "Rarity";
        case ZombieCollectionCardsSortMode::RarityDescending: return "RarityDescending";
    }
    return std::to_string(static_cast<int>(zombieCards_.CardsSortMode()));
}

// ---- ZombieCollectionDeckState ----

ZombieCollectionDeckState::ZombieCollectionDeckState(ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      zombieCards_(zombieCards),
      cardToAdd_(CreateChild([this](hm::ui::BuildContext&) { return BuildCardToDeckAdd(); })) {
    // The index is captured by value because the builder outlives the loop variable. The child's
    // address is kept, so the child has to stay in place as long as this state uses slots_.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = &CreateChild([this, i](hm::ui::BuildContext&) { return BuildCard(i); });
}

std::vector<const hm::ui::ChildState*> ZombieCollectionDeckState::Cards() const {
    return {slots_.begin(), slots_.end()};
}

// DeckTapDeselect treats an empty key as no selection too, so the result can be passed to it as it
// is.
std::string ZombieCollectionDeckState::SelectedCardKey() const {
    const ZombieCardModel* selected = zombieCards_.SelectedCard();
    return selected ? selected->Key() : std::string();
}

std::array<bool, 4> ZombieCollectionDeckState::Notify() const {
    return DeckBadges(zombieCards_.Deck(), zombieCards_.CardsCanBeAddedToDeck());
}

// Uses the same test for an empty slot as DeckBadges, so a badge falls on a slot that shows no
// tile.
hm::ui::WidgetPtr ZombieCollectionDeckState::BuildCard(std::size_t index) {
    const ZombieCardPtrs& deck = zombieCards_.Deck();
    if (index < deck.size() && deck[index]) return CardTile(*deck[index]);
    return std::make_shared<hm::ui::Empty>();
}

hm::ui::WidgetPtr ZombieCollectionDeckState::BuildCardToDeckAdd() {
    if (const ZombieCardModel* waiting = zombieCards_.CardToDeckAdd()) return CardTile(*waiting);
    return std::make_shared<hm::ui::Empty>();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

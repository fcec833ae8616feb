#pragma once
// The states of the card collection screen and its deck (ZombieCardWidgets.h).
//
// ZombieCollectionState: a scrolling grid (rows of at most 750 layout units, centred) of the
// header spacer ("card_collection_header", 750 x top safe inset + 80), the deck, the card groups
// and the footer ("card_collection_footer", 750 x 200). The groups: the revealed header, the
// revealed cards in the sort mode's order, then "ToBeFound" with the cards that can drop from a
// chest and "Locked" with the others, each by required level (a header only when its group has
// cards). Cards in the deck and rows not visible in the collection are in no group. While a card
// waits for a deck slot the screen holds only the spacer and the deck. "navigation"
// zombie_collection open / close bracket the state. It changes nothing itself: the tiles and the
// deck call the cards model, and the content is rebuilt from what it read.
//
// ZombieCollectionDeckState: four slot children (the deck entry's tile, or nothing for an empty
// or missing entry), the waiting card's tile, and the badges: the first CardsCanBeAddedToDeck
// empty slots carry one. A tap that leaves the selection as it was clears it (DeckTapDeselect).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/cards/ZombieCardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ZombieCardPtrs = std::vector<ECS::Code::ZombieCollection::ZombieCardModel*>;

// The revealed cards in the order of `mode` (stable: equal cards keep table order):
//   Rank              rank high to low, then rarity low to high
//   Rarity            rarity low to high, then rank high to low
//   RarityDescending  rarity high to low, then rank high to low
ZombieCardPtrs OrderRevealed(ZombieCardPtrs cards, ECS::Code::ZombieCollection::ZombieCollectionCardsSortMode mode);
// Lowest required level first (stable).
ZombieCardPtrs OrderByRequiredLevel(ZombieCardPtrs cards);
// The badge flags of the four slots: the first `canBeAdded` empty slots (an index at or beyond
// the deck's length counts as empty).
std::array<bool, 4> DeckBadges(const ZombieCardPtrs& deck, std::int32_t canBeAdded);

class ZombieCollectionState final : public hm::ui::ViewState<ZombieCollectionWidget> {
public:
    static constexpr const char* kRoute = "zombie_collection";
    static constexpr float kWidth = 750;                                // layout units
    static constexpr float kHeaderHeight = 80, kFooterHeight = 200;    // layout units

    ZombieCollectionState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view);

    const hm::ui::ChildState& Content() const { return content_; }
    void Close();

    ZombieCardPtrs VisibleCards() const;
    ZombieCardPtrs RevealedCards() const;
    ZombieCardPtrs DroppableCards() const;
    ZombieCardPtrs LockedCards() const;
    // The widgets of the grid, in order (what BuildContent lays out).
    std::vector<hm::ui::WidgetPtr> ContentChildren() const;

    void InitState() override;
    void Dispose() override;

    // The top safe-area inset in layout units (0 without a screen).
    static float TopInset();

private:
    hm::ui::WidgetPtr BuildContent();

    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
    hm::ui::ChildState& content_;
};

class ZombieCollectionRevealedHeaderState final : public hm::ui::ViewState<ZombieCollectionRevealedHeaderWidget> {
public:
    ZombieCollectionRevealedHeaderState(hm::ui::ViewReference view, ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards)
        : ViewState(std::move(view)), zombieCards_(zombieCards) {}

    std::int32_t CardsRevealed() const { return zombieCards_.CardsRevealed(); }
    std::int32_t CardsTotal() const { return zombieCards_.CardsTotal(); }
    std::string SortStyle() const;
    void Sort() { zombieCards_.ToggleCardSortMode(); }

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
};

class ZombieCollectionLockedHeaderState final : public hm::ui::ViewState<ZombieCollectionLockedHeaderWidget> {
public:
    using ViewState::ViewState;
    const std::string& Style() const { return Widget().Style; }
};

// Clears the selection after a tap that did not change it (an empty spot, or the selected card
// again): the key selected when the pointer went down is remembered and, when it comes up with
// the same card still selected, the selection goes. A tap that selects another card keeps it, in
// whichever order the tile's click and these two calls run.
class DeckTapDeselect {
public:
    void PointerDown(const std::string& selectedKey) { remembered_ = selectedKey; }
    // True when the selection should be cleared now.
    bool PointerUp(const std::string& selectedKey) {
        const bool clear = !remembered_.empty() && selectedKey == remembered_;
        remembered_.clear();
        return clear;
    }

private:
    std::string remembered_;
};

class ZombieCollectionDeckState final : public hm::ui::ViewState<ZombieCollectionDeckWidget> {
public:
    ZombieCollectionDeckState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view);

    std::vector<const hm::ui::ChildState*> Cards() const;
    const hm::ui::ChildState& CardToAdd() const { return cardToAdd_; }
    bool HasCardToAdd() const { return zombieCards_.CardToDeckAdd() != nullptr; }
    // Empty when no card is selected.
    std::string SelectedCardKey() const;
    std::array<bool, 4> Notify() const;
    void DeselectCard() { zombieCards_.SelectCard(nullptr); }

    DeckTapDeselect& TapDeselect() { return tapDeselect_; }

private:
    hm::ui::WidgetPtr BuildCard(std::size_t index);
    hm::ui::WidgetPtr BuildCardToDeckAdd();

    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
    std::array<hm::ui::ChildState*, ECS::Code::ZombieCollection::ZombieCardsModel::DECK_SIZE> slots_{};
    hm::ui::ChildState& cardToAdd_;
    DeckTapDeselect tapDeselect_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

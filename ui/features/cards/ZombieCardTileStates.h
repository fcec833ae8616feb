#pragma once
// The states of the zombie card tiles (ZombieCardWidgets.h, RewardCardWidgets.h). Every tile
// finds its card by key in the cards model (an unknown key fails with the table model's error)
// and shows the card's rarity as its style, "1" (Common) to "7" (Elder).
//
//   ZombieCollectionCardState           builds the revealed tile for a card of rank above 0, else
//                                       the locked one (and follows a reveal)
//   ZombieCollectionCardRevealedState   points, points for the next rank, rank, icon, energy
//                                       cost, selection and deck membership; its actions each
//                                       send "click" zombie_card/<button> first:
//                                         Select "select"   select this card
//                                         Use "use"         add it to the deck (or wait for a slot)
//                                         Info "info"       clear the selection, open its popup
//                                         Upgrade "upgrade" the same as Info (which sends "info")
//                                         Remove "remove"   take it out of the deck
//   ZombieCollectionCardLockedState     required level and whether it is reached; Select (no
//                                       event) opens the popup
//   ZombieCollectionCardUpgradeState    the widget's rank (not the card's), icon, energy cost
//   ChestZombieCardState,               the widget's amount of points, style, icon
//   LocationZombieCardState
//   ZombieStoreCardState                the widget's amount of points, style
//
// The popup route is pushed on the tile's own navigator.

#include <cstdint>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/cards/ZombieCardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// The rarity number as text ("5" for Legendary).
std::string RarityStyle(const ECS::Code::ZombieCollection::ZombieCardModel& card);

// The part every tile state shares: the card of the widget's key.
template <class TWidget, class TBase = hm::ui::ViewState<TWidget>>
class ZombieCardTileState : public TBase {
public:
    template <class... Args>
    explicit ZombieCardTileState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, Args&&... args)
        : TBase(std::forward<Args>(args)...), zombieCards_(zombieCards) {}

    ECS::Code::ZombieCollection::ZombieCardModel& ZombieCard() const { return zombieCards_.Get(this->Widget().ZombieCardKey); }
    std::string ZombieKey() const { return ZombieCard().Key(); }
    std::string Style() const { return RarityStyle(ZombieCard()); }
    std::string Icon() const { return ZombieCard().Icon(); }

protected:
    ECS::Code::ZombieCollection::ZombieCardsModel& Cards() const { return zombieCards_; }

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
};

class ZombieCollectionCardState final : public hm::ui::StateOf<ZombieCollectionCardWidget> {
public:
    explicit ZombieCollectionCardState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards) : zombieCards_(zombieCards) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
};

class ZombieCollectionCardRevealedState final : public ZombieCardTileState<ZombieCollectionCardRevealedWidget> {
public:
    static constexpr const char* kPlacement = "zombie_card";

    ZombieCollectionCardRevealedState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
        : ZombieCardTileState(zombieCards, std::move(view)) {}

    std::int32_t Points() const { return ZombieCard().Points(); }
    std::int32_t TotalPoints() const { return ZombieCard().PointsForRankUp(); }
    std::int32_t Rank() const { return ZombieCard().Rank(); }
    bool Selectable() const { return Widget().Interactable; }
    bool UpgradeAvailable() const { return ZombieCard().UpgradeAvailable(); }
    Skerrow::Numeric::BigDouble Cost() const { return ZombieCard().EnergyCost(); }
    bool Selected() const { return Cards().SelectedCard() == &ZombieCard(); }
    bool InDeck() const { return Cards().InDeck(ZombieCard()); }

    void Select();
    void Use();
    void Info();
    void Upgrade();
    void Remove();

    // The points bar: points / points for the next rank within 0 .. 1; full when the next rank
    // needs no points.
    static float PointsFill(std::int32_t points, std::int32_t totalPoints);
};

class ZombieCollectionCardLockedState final : public ZombieCardTileState<ZombieCollectionCardLockedWidget> {
public:
    ZombieCollectionCardLockedState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
        : ZombieCardTileState(zombieCards, std::move(view)) {}

    std::int32_t RequiredLevel() const { return ZombieCard().RequiredLevel(); }
    bool HasRequiredLevel() const { return ZombieCard().HasRequiredLevel(); }
    bool Selectable() const { return Widget().Interactable && HasRequiredLevel(); }
    void Select();
};

class ZombieCollectionCardUpgradeState final : public ZombieCardTileState<ZombieCollectionCardUpgradeWidget> {
public:
    ZombieCollectionCardUpgradeState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
        : ZombieCardTileState(zombieCards, std::move(view)) {}
    std::int32_t Rank() const { return Widget().Rank; }
    Skerrow::Numeric::BigDouble Cost() const { return ZombieCard().EnergyCost(); }
};

// What the reward tile's view shows (ZombieCardView).
class IZombieCardState {
public:
    virtual ~IZombieCardState() = default;
    virtual std::int32_t Amount() const = 0;
    virtual std::string Style() const = 0;
    virtual std::string Icon() const = 0;
};

template <class TWidget>
class RewardZombieCardState final : public ZombieCardTileState<TWidget>, public IZombieCardState {
public:
    RewardZombieCardState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
        : ZombieCardTileState<TWidget>(zombieCards, std::move(view)) {}
    std::int32_t Amount() const override { return this->Widget().Amount; }
    std::string Style() const override { return ZombieCardTileState<TWidget>::Style(); }
    std::string Icon() const override { return ZombieCardTileState<TWidget>::Icon(); }
};
using ChestZombieCardState = RewardZombieCardState<ZombieCardWidget>;
using LocationZombieCardState = RewardZombieCardState<LocationZombieCardWidget>;

class ZombieStoreCardState final : public ZombieCardTileState<ZombieStoreCardWidget> {
public:
    ZombieStoreCardState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view)
        : ZombieCardTileState(zombieCards, std::move(view)) {}
    std::int32_t Amount() const { return Widget().Amount; }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

#pragma once
// The states of the card info popup and the rank-up window (ZombieCardWidgets.h).
//
// ZombieCollectionCardInfoState: the card and its zombie (they share one key), a preview tile
// (not interactable), the parameter rows with the gain of the next rank in a scrolling grid
// (rows of at most 750 layout units, aligned to the start), and the deck-effect panel (empty:
// no card has a deck effect). `Upgrade` sends "click" zombie_card_info/card_upgrade, prepares the
// card for the rank-up in the cards model and opens the rank-up window through the root flow;
// the popup stays under it and follows the new rank when the window closes. "navigation"
// zombie_card_info open / close bracket the state.
//
// ZombieCardUpgradeWindowState: made for the card prepared in the cards model, with its rank r
// and its points for the next rank n at that moment: n part tiles at rank r, a result tile at
// r + 1, and the parameter rows counting from now to after the rank-up. `Close` ranks the card
// up (the card model logs "Failed to upgrade zombie card" and changes nothing when it cannot)
// and requests a save, then completes the window. "navigation" zombie_card_upgrade open / close. Made without a
// prepared card it throws hm::core::InvalidOperationException.

#include <cstdint>
#include <string>
#include <vector>

#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/cards/ZombieCardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// Where the info popup starts the rank-up window: the nearest one above the popup, else the root
// flow.
class IZombieCardUpgradeHost {
public:
    virtual ~IZombieCardUpgradeHost() = default;
    virtual void ShowZombieCardUpgrade() = 0;
};

class ZombieCollectionCardInfoState final : public hm::ui::ViewState<ZombieCollectionCardInfoWidget> {
public:
    static constexpr const char* kRoute = "zombie_card_info";
    static constexpr const char* kPlacement = "zombie_card_info";
    static constexpr float kWidth = 750;  // layout units

    ZombieCollectionCardInfoState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                  const ECS::Code::Units::UnitsModel& units, hm::ui::ViewReference view);

    const ECS::Code::Units::UnitModel& Unit() const { return units_.Get(Widget().ZombieCardKey); }
    ECS::Code::ZombieCollection::ZombieCardModel& ZombieCard() const { return zombieCards_.Get(Widget().ZombieCardKey); }
    std::string Style() const;
    std::string UnitKey() const { return Unit().Key(); }
    bool UpgradeAvailable() const { return ZombieCard().UpgradeAvailable(); }
    bool UpgradeLocked() const { return ZombieCard().UpgradeLocked(); }
    bool HasDeckEffect() const { return false; }
    const hm::ui::ChildState& CardPreview() const { return cardPreview_; }
    const hm::ui::ChildState& Parameters() const { return parameters_; }
    const hm::ui::ChildState& DeckEffect() const { return deckEffect_; }
    void Close();
    void Upgrade();

    void InitState() override;
    void Dispose() override;

private:
    hm::ui::WidgetPtr BuildParameters();

    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
    const ECS::Code::Units::UnitsModel& units_;
    hm::ui::ChildState& cardPreview_;
    hm::ui::ChildState& parameters_;
    hm::ui::ChildState& deckEffect_;
};

class ZombieDeckEffectState final : public hm::ui::ViewState<ZombieDeckEffectWidget> {
public:
    using ViewState::ViewState;
    const std::string& ZombieKey() const { return Widget().ZombieCardKey; }
};

class ZombieCardUpgradeWindowState final : public hm::ui::ViewState<ZombieCardUpgradeWindowWidget> {
public:
    static constexpr const char* kRoute = "zombie_card_upgrade";
    static constexpr float kWidth = 750;  // layout units

    ZombieCardUpgradeWindowState(hm::ui::ViewReference view, ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                 const ECS::Code::Units::UnitsModel& units);

    const std::string& ZombieCardKey() const { return key_; }
    ECS::Code::ZombieCollection::ZombieCardModel& ZombieCard() const { return zombieCards_.Get(key_); }
    const ECS::Code::Units::UnitModel& Unit() const { return units_.Get(key_); }
    std::int32_t StartRank() const { return rank_; }
    const std::vector<hm::ui::ChildState*>& Parts() const { return parts_; }
    const hm::ui::ChildState& Result() const { return *result_; }
    const hm::ui::ChildState& Parameters() const { return *parameters_; }
    void Close();

    void InitState() override;
    void Dispose() override;

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
    const ECS::Code::Units::UnitsModel& units_;
    std::string key_;
    std::int32_t rank_ = 0;
    std::vector<hm::ui::ChildState*> parts_;
    hm::ui::ChildState* result_ = nullptr;
    hm::ui::ChildState* parameters_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

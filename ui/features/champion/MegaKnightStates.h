#pragma once
// The states of the champion item screens (MegaKnightWidgets.h); all share the one inventory
// model.
//
// MegaKnightInventoryState: `Content` is the scrolling grid (at most 750 wide, centred): a top
//   spacer (200 high in Merge mode, 80 below the safe area in Equipment mode), the merge or the
//   equipment panel, the cards header, one card tile per card of `CardsSortedFiltered` (keyed by
//   its id, notifications on, the model's mode) and a 750 x 200 footer. An equip or a mode change
//   scrolls back to the top at once. `Close` raises `OnClose` and previews no hero; disposing
//   reverts the model (selection, merge mode, filter). "navigation" mega_knight_inv open / close.
// MegaKnightCardsHeaderState: `SortStyle` "Type" / "Rank", `FilterStyle` "All" or the filtered
//   slot's name; `Sort` flips the sort, `Filter` steps All, Helmet ... Shoes, All.
// MegaKnightEquipmentState: previews the active hero when made; six slot children in slot order
//   (the worn card's tile, an empty placeholder, or the locked placeholder while the champion's
//   rank is below the slot's); the hero's rank and points, its unit's boosted stats; a
//   notification per slot (a card of it is owned, nothing is worn there, not locked) and one for
//   merging; `Merge` enters merge mode. `CanSelectHero` is the module's switch (off in the game:
//   the button to the hero selection stays hidden).
// MegaKnightMergeState: three slot children from the merge pick (tiles without notifications, or
//   placeholders; all placeholders while `HideItems`); `Merge` hides the slots and opens the merge
//   result popup (MegaKnightScreenStates.h), which merges when it closes; the slots come back once
//   it has gone. `Cancel` goes back to Equipment mode.
// MegaKnightCardState: one owned card, looked up by id on every read (a card that is not owned
//   throws the model's "cardId" error). Preview states show a key and rank they were given and
//   do nothing. Every tile action sends "click" mega_knight_inv/<button> first.

#include <array>
#include <string>
#include <vector>

#include "foundation/numeric/BigDouble.h"
#include "meta/champion/MegaKnightEvents.h"
#include "meta/champion/MegaKnightSystems.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Connection.h"
#include "platform/ui/core/Key.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/champion/MegaKnightWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using MegaKnight::MegaKnightInventoryModel;

class MegaKnightInventoryState final : public hm::ui::ViewState<MegaKnightInventoryWidget> {
public:
    static constexpr const char* kRoute = "mega_knight_inv";
    static constexpr float kWidth = 750, kMergeSpacer = 200, kEquipmentSpacer = 80, kFooterHeight = 200;  // layout units

    MegaKnightInventoryState(hm::ui::ViewReference view, MegaKnightInventoryModel& model,
                             ECS::Code::MegaKnight::HeroesTypeSystem* heroes);
    void InitState() override;
    void Dispose() override;

    const hm::ui::ChildState& Content() const { return content_; }
    void Close();
    const std::string& SelectedCard() const { return model_.SelectedCardId(); }
    void Deselect();

private:
    hm::ui::WidgetPtr BuildContent();
    void ScrollToTop();

    MegaKnightInventoryModel& model_;
    ECS::Code::MegaKnight::HeroesTypeSystem* heroes_;
    hm::ui::GlobalKey<hm::ui::ScrollGridState> scrollKey_{"MegaKnightInventory.scroll"};
    static constexpr const char* kHeaderKey = "inventory_header";
    hm::ui::ChildState& content_;
    hm::core::Connection itemUsed_, modeChanged_;
};

class MegaKnightCardsHeaderState final : public hm::ui::ViewState<MegaKnightCardsHeaderWidget> {
public:
    MegaKnightCardsHeaderState(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
        : ViewState(std::move(view)), model_(model) {}
    std::string SortStyle() const;
    std::string FilterStyle() const;
    void Sort();
    void Filter();

private:
    MegaKnightInventoryModel& model_;
};

// A hero unit's stats as the champion screens show them: `TState::HeroUnit()` names the unit.
template <class TState>
class MegaKnightHeroStats {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    using UnitModel = ECS::Code::Units::UnitModel;
    BigDouble Health() const { return Stat(&UnitModel::Health); }
    BigDouble Regen() const { return Stat(&UnitModel::Regen); }
    BigDouble Damage() const { return Stat(&UnitModel::Damage); }
    BigDouble Speed() const { return Stat(&UnitModel::Speed); }
    BigDouble AttackSpeed() const { return Stat(&UnitModel::AttackSpeed); }
    BigDouble CritProbability() const { return Stat(&UnitModel::CritDamageProbability); }
    BigDouble CritMultiplier() const { return Stat(&UnitModel::CritDamageMultiplier); }

private:
    BigDouble Stat(float (UnitModel::*stat)() const) const {
        return BigDouble(static_cast<double>((static_cast<const TState&>(*this).HeroUnit().*stat)()));
    }
};

class MegaKnightEquipmentState final : public hm::ui::ViewState<MegaKnightEquipmentWidget>,
                                       public MegaKnightHeroStats<MegaKnightEquipmentState> {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr std::size_t kSlots = 6;

    MegaKnightEquipmentState(hm::ui::ViewReference view, const ECS::Code::Units::UnitsModel& units,
                             MegaKnightInventoryModel& model, ECS::Code::MegaKnight::HeroesTypeSystem* heroes,
                             Skerrow::Globals::GlobalVariableString& heroKey, bool canSelectHero = false);
    void InitState() override;

    const std::array<hm::ui::ChildState*, kSlots>& Slots() const { return slots_; }
    std::array<bool, kSlots> Notifications() const;
    bool ProgressBarVisible() const { return true; }
    const ECS::Code::Units::UnitModel& HeroUnit() const { return units_.Get(heroKey_.Value()); }
    std::int32_t Rank() const;
    BigDouble Points() const;
    BigDouble TotalPoints() const;
    bool CanSelectHero() const { return canSelectHero_; }
    bool MergeNotification() const { return model_.HasItemToMerge(); }
    const std::string& HeroKey() const { return heroKey_.Value(); }
    void Merge();
    void SelectHero();

private:
    hm::ui::WidgetPtr BuildSlot(ECS::Code::MegaKnight::MegaKnightItemCategory category);

    const ECS::Code::Units::UnitsModel& units_;
    MegaKnightInventoryModel& model_;
    ECS::Code::MegaKnight::HeroesTypeSystem* heroes_;
    Skerrow::Globals::GlobalVariableString& heroKey_;
    bool canSelectHero_;
    std::array<hm::ui::ChildState*, kSlots> slots_{};
};

class MegaKnightLockedSlotState final : public hm::ui::ViewState<MegaKnightLockedSlotWidget> {
public:
    MegaKnightLockedSlotState(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
        : ViewState(std::move(view)), model_(model) {}
    std::int32_t RequiredRank() const { return MegaKnightInventoryModel::GetRequiredRankForSlot(Widget().Category); }

private:
    MegaKnightInventoryModel& model_;
};

class MegaKnightMergeState final : public hm::ui::ViewState<MegaKnightMergeWidget> {
public:
    static constexpr std::size_t kSlots = MegaKnightInventoryModel::CARD_COUNT_TO_MERGE;

    MegaKnightMergeState(hm::ui::ViewReference view, MegaKnightInventoryModel& model);
    const std::array<hm::ui::ChildState*, kSlots>& Slots() const { return slots_; }
    bool CanMerge() const { return model_.CanMerge(); }
    // True from the merge button's press until the result popup has gone.
    bool HideItems() const { return hideItems_.Value(); }
    void Merge();
    void Cancel();

private:
    MegaKnightInventoryModel& model_;
    hm::reactive::Atom<bool> hideItems_{"BWK.Hollowmere.UI.Code.Widgets.MegaKnightMergeState::HideItems", false};
    std::array<hm::ui::ChildState*, kSlots> slots_{};
};

// What the item card view shows; the tile and the preview cards implement it.
class IMegaKnightCardState {
public:
    virtual ~IMegaKnightCardState() = default;
    virtual std::string CardKey() const = 0;
    virtual bool Selected() const = 0;
    virtual bool Disabled() const = 0;
    virtual bool Equipped() const = 0;
    virtual bool Notify() const = 0;
    virtual std::string Style() const = 0;
    virtual std::string Icon() const = 0;
    virtual std::int32_t Level() const = 0;
    virtual bool UseUpgrades() const { return false; }
    virtual void Select() {}
    virtual void Use() {}
    virtual void Info() {}
    virtual void Remove() {}
};

class MegaKnightCardState final : public hm::ui::ViewState<MegaKnightCardWidget>, public IMegaKnightCardState {
public:
    static constexpr const char* kPlacement = "mega_knight_inv";

    MegaKnightCardState(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
        : ViewState(std::move(view)), model_(model) {}
    std::string CardKey() const override { return Card().cardKey; }
    bool Selected() const override { return model_.IsSelected(Widget().CardId); }
    bool Disabled() const override { return !model_.IsEnabled(Widget().CardId); }
    bool Equipped() const override { return model_.IsEquipped(Widget().CardId); }
    bool Notify() const override { return NotifyEquipment() || NotifyMerge(); }
    bool NotifyEquipment() const;
    bool NotifyMerge() const;
    std::string Style() const override { return std::to_string(Card().cardRank); }
    std::string Icon() const override { return model_.GetItemDef(Card()).icon; }
    std::int32_t Level() const override { return Card().cardLevel; }
    void Select() override;
    void Use() override;
    void Info() override;
    void Remove() override;

private:
    MegaKnightInventoryModel::Item Card() const { return model_.GetItemById(Widget().CardId); }
    MegaKnightInventoryModel& model_;
};

// The read-only cards: a key and a rank, nothing to press.
template <class TWidget>
class MegaKnightPreviewCardStateOf final : public hm::ui::ViewState<TWidget>, public IMegaKnightCardState {
public:
    MegaKnightPreviewCardStateOf(hm::ui::ViewReference view, MegaKnightInventoryModel& model)
        : hm::ui::ViewState<TWidget>(std::move(view)), model_(model) {}
    std::string CardKey() const override { return this->Widget().CardKey; }
    bool Selected() const override { return false; }
    bool Disabled() const override { return false; }
    bool Equipped() const override { return false; }
    bool Notify() const override { return false; }
    std::string Style() const override { return std::to_string(this->Widget().CardRank); }
    std::string Icon() const override { return model_.GetItemDef(this->Widget().CardKey).icon; }
    std::int32_t Level() const override { return this->Widget().CardLevel; }

private:
    MegaKnightInventoryModel& model_;
};
using MegaKnightPreviewCardState = MegaKnightPreviewCardStateOf<MegaKnightPreviewCardWidget>;
using LocationMegaKnightPreviewCardState = MegaKnightPreviewCardStateOf<LocationMegaKnightPreviewCardWidget>;

class MegaKnightStoreCardState final : public hm::ui::ViewState<MegaKnightStoreCardWidget> {
public:
    using ViewState::ViewState;
    std::int32_t Count() const { return Widget().Count; }
    std::string Style() const { return std::to_string(Widget().CardRank); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

#pragma once
// The one model every champion item screen shares: it reads and changes the two saved inventory
// variables (the owned cards, the worn card per slot) and holds the inventory screen's transient
// state (selection, mode, sort, filter, the merge pick). What it writes into the equipment
// variable is what the champion's equipment boosts follow (meta/champion).
//
// Made once by the champion menu module, for the run. Item rows and hero rows are read through
// the key lookups of `world` (the default world in the game), where the logic scene's
// initializers published them; the hero row is the one named by `heroKey`.
//
// Errors: an id that is not owned, given to GetItemById or to an operation that looks a card up
// (CanEquipById, CanMergeById, Select in merge mode, Use, Remove), throws
// ArgumentOutOfRangeException naming "cardId" and changes nothing; an item key without a row
// throws the lookup's error. FinishMerge never throws for a bad pick: it logs and changes
// nothing. Nothing here saves. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/champion/MegaKnightDefComponent.h"
#include "meta/champion/MegaKnightEvents.h"
#include "meta/champion/MegaKnightInventoryItemDefComponent.h"
#include "meta/champion/MegaKnightInventoryVariables.h"
#include "platform/core/Signal.h"
#include "platform/ecs/World.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Lifetime.h"
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

namespace BWK::Hollowmere::UI::Code::MegaKnight {

using ECS::Code::MegaKnight::GlobalVariableMegaKnightCards;
using ECS::Code::MegaKnight::GlobalVariableMegaKnightEquipment;
using ECS::Code::MegaKnight::MegaKnightDefComponent;
using ECS::Code::MegaKnight::MegaKnightInventoryItemDefComponent;
using ECS::Code::MegaKnight::MegaKnightItemCategory;
using ECS::Code::MegaKnight::MegaKnightUseEquipmentEvent;

class MegaKnightInventoryModel final : public DropBuilders::IMegaKnightDropSource {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.UI.Code.MegaKnight.MegaKnightInventoryModel";
    static constexpr std::int32_t CARD_COUNT_TO_MERGE = 3;
    static constexpr const std::array<MegaKnightItemCategory, 6>& Categories = ECS::Code::MegaKnight::kMegaKnightItemCategories;

    using Item = GlobalVariableMegaKnightCards::Item;
    enum class InventoryMode : std::int32_t { Equipment = 0, Merge = 1 };
    enum class CardsSortMode : std::int32_t { Rank = 0, Type = 1 };

    MegaKnightInventoryModel(hm::reactive::Lifetime lifetime, GlobalVariableMegaKnightCards& cards,
                             GlobalVariableMegaKnightEquipment& equipment, Skerrow::Globals::GlobalVariableString& heroKey,
                             MegaKnightUseEquipmentEvent* useEquipmentEvent, hm::ecs::World& world);

    const hm::reactive::Lifetime& Lifetime() const { return lifetime_; }
    GlobalVariableMegaKnightCards& Cards() const { return cards_; }

    // ---- Queries ----
    Item GetItemById(const std::string& cardId) const;
    MegaKnightInventoryItemDefComponent GetItemDef(const Item& item) const;
    MegaKnightInventoryItemDefComponent GetItemDef(const std::string& cardKey) const;
    // The active hero's row; its rank is the champion's rank.
    MegaKnightDefComponent HeroDef() const;
    // The row of any hero (the lookup's error for a key without one).
    MegaKnightDefComponent GetHeroDef(const std::string& heroKey) const;
    std::int32_t MegaKnightRank() const override;
    static std::int32_t GetRequiredRankForSlot(MegaKnightItemCategory category);
    bool IsSlotLocked(MegaKnightItemCategory category) const;
    bool IsSelected(const std::string& cardId) const { return SelectedCardId() == cardId; }
    bool IsEnabled(const std::string& cardId) const;
    bool IsEquipped(const std::string& cardId) const;
    // True when the slot's entry names an owned card; `cardId` gets the entry's id (empty without one).
    bool TryGetEquippedCardId(MegaKnightItemCategory category, std::string& cardId) const;
    bool HasItemWithCategory(MegaKnightItemCategory category) const;
    bool CanEquipById(const std::string& cardId) const;
    bool CanMergeById(const std::string& cardId) const;
    bool TryGetMergePreview(std::string& cardKey, std::int32_t& cardRank, std::int32_t& nextRank, std::int32_t& level) const;

    // ---- Observable state (reactive) ----
    const std::string& SelectedCardId() const { return selected_.Value(); }  // empty: none
    InventoryMode Mode() const { return mode_.Value(); }
    CardsSortMode SortMode() const { return sort_.Value(); }
    void SetSortMode(CardsSortMode mode) { sort_.SetValue(mode); }
    const std::optional<MegaKnightItemCategory>& CategoryFilter() const { return filter_.Value(); }
    void SetCategoryFilter(std::optional<MegaKnightItemCategory> filter) { filter_.SetValue(filter); }
    const std::vector<std::string>& CardIdsToMerge() const { return pick_.Value(); }

    // ---- Computed (reactive) ----
    bool CanMerge() const { return canMerge_.Value(); }
    bool HasItemToEquip() const { return hasItemToEquip_.Value(); }
    bool HasItemToMerge() const { return hasItemToMerge_.Value(); }
    // The grid's cards: filtered, sorted, without the worn ones in Equipment mode.
    const std::vector<Item>& CardsSortedFiltered() const { return sorted_.Value(); }

    // ---- Actions ----
    void Select(const std::string& cardId);
    void Deselect(const std::string& cardId);
    void Use(const std::string& cardId);
    void Remove(const std::string& cardId);
    void EnterMergeMode();
    void ExitMergeMode();
    void FinishMerge();
    void SetSort(CardsSortMode mode) { SetSortMode(mode); }
    void SetFilter(std::optional<MegaKnightItemCategory> filter) { SetCategoryFilter(filter); }
    // When the inventory screen goes: no selection, Equipment mode, no filter; the sort stays.
    void RevertToDefaults();

    // ---- Events ----
    hm::core::Signal<const std::string&> OnItemUsed;
    hm::core::Signal<InventoryMode> OnModeChanged;

    // ---- IMegaKnightDropSource (the champion card builders) ----
    std::int32_t ChampionRowRank() const override;
    std::vector<InventoryItem> InventoryItems() const override;

private:
    const Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>& Items() const;
    const Skerrow::LookupFilter<MegaKnightDefComponent>& Heroes() const;
    // The owned card with `cardId`, or the "cardId" error.
    Item Require(const std::string& cardId) const;
    bool CanEquip(const Item& item) const;
    bool CanMergeItem(const Item& item) const;
    std::vector<Item> BuildSorted() const;

    hm::reactive::Lifetime lifetime_;
    GlobalVariableMegaKnightCards& cards_;
    GlobalVariableMegaKnightEquipment& equipment_;
    Skerrow::Globals::GlobalVariableString& heroKey_;
    MegaKnightUseEquipmentEvent* useEquipmentEvent_;
    hm::ecs::World& world_;
    mutable std::optional<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>> items_;
    mutable std::optional<Skerrow::LookupFilter<MegaKnightDefComponent>> heroes_;

    hm::reactive::Atom<std::string> selected_{std::string(kTypeName) + "::SelectedCardId", ""};
    hm::reactive::Atom<InventoryMode> mode_{std::string(kTypeName) + "::Mode", InventoryMode::Equipment};
    hm::reactive::Atom<CardsSortMode> sort_{std::string(kTypeName) + "::SortMode", CardsSortMode::Type};
    hm::reactive::Atom<std::optional<MegaKnightItemCategory>> filter_{std::string(kTypeName) + "::CategoryFilter",
                                                                       std::nullopt};
    hm::reactive::Atom<std::vector<std::string>> pick_{std::string(kTypeName) + "::CardIdsToMerge", {}};
    hm::reactive::Computed<bool> canMerge_, hasItemToEquip_, hasItemToMerge_;
    hm::reactive::Computed<std::vector<Item>> sorted_;
};

// The main menu's champion badge: a card can be worn in an empty slot, or three can merge.
inline bool ShouldNotifyMegaKnightButton(const MegaKnightInventoryModel& model) {
    return model.HasItemToEquip() || model.HasItemToMerge();
}

}  // namespace BWK::Hollowmere::UI::Code::MegaKnight

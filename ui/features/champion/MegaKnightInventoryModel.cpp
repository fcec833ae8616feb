/*
 * Holds the rules of the champion's inventory: which owned cards can be worn or merged, how the
 * grid is sorted, and the actions that change this. The queries combine the owned cards, the worn
 * equipment and the hero's rank with the definition rows, and the computed values in the
 * constructor are built from those queries. The actions write the mode, the pick, the selection,
 * the cards and the equipment. Merging runs in order: EnterMergeMode, Select to fill the pick,
 * FinishMerge, then ExitMergeMode or another pick.
 */
#include "ui/features/champion/MegaKnightInventoryModel.h"

#include <algorithm>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/world/CoreConstants.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::UI::Code::MegaKnight {

using Item = MegaKnightInventoryModel::Item;

namespace {
constexpr const char* kTag = "MegaKnightInventoryModel";
constexpr std::int32_t kSlotRequiredRank = 1;
}  // namespace

MegaKnightInventoryModel::MegaKnightInventoryModel(hm::reactive::Lifetime lifetime, GlobalVariableMegaKnightCards& cards,
                                                   GlobalVariableMegaKnightEquipment& equipment,
                                                   Skerrow::Globals::GlobalVariableString& heroKey,
                                                   MegaKnightUseEquipmentEvent* useEquipmentEvent, hm::ecs::World& world)
    : lifetime_(std::move(lifetime)),
      cards_(cards),
      equipment_(equipment),
      heroKey_(heroKey),
      useEquipmentEvent_(useEquipmentEvent),
      world_(world),
      canMerge_(lifetime_,
                [this] {
                    // Checking the first card is enough for the rank limit, because Select fills
                    // the pick only with cards of the same key and rank. A pick that came up short
                    // fails the size test.
                    if (Mode() != InventoryMode::Merge) return false;
                    const std::vector<std::string>& pick = CardIdsToMerge();
                    if (pick.size() != CARD_COUNT_TO_MERGE) return false;
                    Item first;
                    if (!cards_.TryGetById(pick.front(), first)) return false;
                    return first.cardRank < GetItemDef(first).maxRank;
                },
                std::string(kTypeName) + "::CanMerge"),
      hasItemToEquip_(lifetime_,
                      [this] {
                          const std::vector<Item>& owned = cards_.Value();
                          return std::any_of(owned.begin(), owned.end(), [this](const Item& item) { return CanEquip(item); });
                      },
                      std::string(kTypeName) + "::HasItemToEquip"),
      hasItemToMerge_(lifetime_,
                      [this] {
                          const std::vector<Item>& owned = cards_.Value();
                          return std::any_of(owned.begin(), owned.end(), [this](const Item& item) { return CanMergeItem(item); });
                      },
                      std::string(kTypeName) + "::HasItemToMerge"),
      sorted_(lifetime_, [this] { return BuildSorted(); }, std::string(kTypeName) + "::CardsSortedFiltered") {}

// ---- Lookups ----

const Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>& MegaKnightInventoryModel::Items() const {
    // The lookup is built on first use and then kept, so later calls do not filter the world
    // again.
    if (!items_) items_.emplace(Skerrow::LookupExtensions::FilterLookup<MegaKnightInventoryItemDefComponent>(world_));
    return *items_;
}

const Skerrow::LookupFilter<MegaKnightDefComponent>& MegaKnightInventoryModel::Heroes() const {
    if (!heroes_) heroes_.emplace(Skerrow::LookupExtensions::FilterLookup<MegaKnightDefComponent>(world_));
    return *heroes_;
}

// The throwing lookup, for callers that must be given an owned card. Queries that may meet an
// unknown id, such as IsEquipped, use TryGetById and answer false instead.
Item MegaKnightInventoryModel::Require(const std::string& cardId) const {
    Item item;
    if (!cards_.TryGetById(cardId, item))
        throw hm::core::ArgumentOutOfRangeException("cardId: no owned champion card '" + cardId + "'");
    return item;
}

// ---- Queries ----

Item MegaKnightInventoryModel::GetItemById(const std::string& cardId) const { return Require(cardId); }

MegaKnightInventoryItemDefComponent MegaKnightInventoryModel::GetItemDef(const Item& item) const {
    return GetItemDef(item.cardKey);
}

MegaKnightInventoryItemDefComponent MegaKnightInventoryModel::GetItemDef(const std::string& cardKey) const {
    return Items().GetData(cardKey);
}

MegaKnightDefComponent MegaKnightInventoryModel::HeroDef() const { return GetHeroDef(heroKey_.Value()); }

MegaKnightDefComponent MegaKnightInventoryModel::GetHeroDef(const std::string& heroKey) const { return Heroes().GetData(heroKey); }

std::int32_t MegaKnightInventoryModel::MegaKnightRank() const {
    const MegaKnightDefComponent hero = HeroDef();
    // A hero row without a rank counts as rank 0, which is below the required rank of 1 and so
    // locks the slots of the real categories.
    return hero.rank != nullptr ? hero.rank->Value() : 0;
}

std::int32_t MegaKnightInventoryModel::GetRequiredRankForSlot(MegaKnightItemCategory category) {
    // A value that is no category requires rank 0, so IsSlotLocked does not lock it at rank 0: 0 <
    // 0 is false.
    return ECS::Code::MegaKnight::IsCategory(static_cast<std::int32_t>(category)) ? kSlotRequiredRank : 0;
}

bool MegaKnightInventoryModel::IsSlotLocked(MegaKnightItemCategory category) const {
    return MegaKnightRank() < GetRequiredRankForSlot(category);
}

bool MegaKnightInventoryModel::IsEnabled(const std::string& cardId) const {
    if (Mode() != InventoryMode::Merge) return true;
    const std::vector<std::string>& pick = CardIdsToMerge();
    // With a pick in place only its own cards stay enabled, which matches Select: there, a tap on
    // a picked card drops the pick and a tap on another card does nothing.
    return pick.empty() || std::find(pick.begin(), pick.end(), cardId) != pick.end();
}

bool MegaKnightInventoryModel::IsEquipped(const std::string& cardId) const {
    Item item;
    if (!cards_.TryGetById(cardId, item)) return false;
    std::string worn;
    return equipment_.TryGetCard(GetItemDef(item).category, worn) && worn == cardId;
}

// A slot counts as filled only if the card it names is still owned. When it is not, the result is
// false although cardId has already been written, so callers must go by the return value.
bool MegaKnightInventoryModel::TryGetEquippedCardId(MegaKnightItemCategory category, std::string& cardId) const {
    if (!equipment_.TryGetCard(category, cardId)) return false;
    Item unused;
    return cards_.TryGetById(cardId, unused);
}

bool MegaKnightInventoryModel::HasItemWithCategory(MegaKnightItemCategory category) const {
    for (const Item& item : cards_.Value())
        if (GetItemDef(item).category == category) return true;
    return false;
}

// True only for a card that would fill a free, unlocked slot; a better card for an occupied slot
// does not count. A slot naming a card that is no longer owned is free here.
bool MegaKnightInventoryModel::CanEquip(const Item& item) const {
    if (IsEquipped(item.cardId)) return false;
    const MegaKnightItemCategory category = GetItemDef(item).category;
    std::string worn;
    if (TryGetEquippedCardId(category, worn)) return false;
    return !IsSlotLocked(category);
}

bool MegaKnightInventoryModel::CanEquipById(const std::string& cardId) const { return CanEquip(Require(cardId)); }

bool MegaKnightInventoryModel::CanMergeItem(const Item& item) const {
    if (item.cardRank >= GetItemDef(item).maxRank) return false;
    const std::vector<Item>& owned = cards_.Value();
    // The item is counted along with its equals when it is among the owned cards, so the total is
    // compared with the full merge count, not with one less.
    const auto alike = std::count_if(owned.begin(), owned.end(), [&](const Item& other) {
        return other.cardKey == item.cardKey && other.cardRank == item.cardRank;
    });
    return alike >= CARD_COUNT_TO_MERGE;
}

bool MegaKnightInventoryModel::CanMergeById(const std::string& cardId) const { return CanMergeItem(Require(cardId)); }

// The result takes key and level from the first picked card and one rank more: a first card of
// rank 2 and level 5 previews as rank 3, level 5. This does not check the pick's size or the rank
// limit; canMerge_ does that. On failure the outputs are cleared.
bool MegaKnightInventoryModel::TryGetMergePreview(std::string& cardKey, std::int32_t& cardRank, std::int32_t& nextRank,
                                                  std::int32_t& level) const {
    const std::vector<std::string>& pick = CardIdsToMerge();
    Item first;
    if (pick.empty() || !cards_.TryGetById(pick.front(), first)) {
        cardKey.clear();
        cardRank = nextRank = level = 0;
        return false;
    }
    cardKey = first.cardKey;
    cardRank = first.cardRank;
    nextRank = first.cardRank + 1;
    level = first.cardLevel;
    return true;
}

// Filters by category, sorts, then drops worn cards in Equipment mode; in Merge mode they stay in
// the list. Take X (category 0, rank 1) and Y (category 1, rank 3): Type puts X first, as category
// decides, while the other order puts Y first, as rank does.
std::vector<Item> MegaKnightInventoryModel::BuildSorted() const {
    struct Entry {
        Item item;
        std::int32_t category;
    };
    // The category is stored beside the item so that the comparators need no definition lookup for
    // each comparison.
    std::vector<Entry> entries;
    const std::optional<MegaKnightItemCategory> filter = CategoryFilter();
    for (const Item& item : cards_.Value()) {
        const MegaKnightItemCategory category = GetItemDef(item).category;
        if (filter && *filter != category) continue;
        entries.push_back({item, static_cast<std::int32_t>(category)});
    }
    // Ordinal key order: the keys are plain ASCII names, where it agrees with a culture's order.
    if (SortMode() == CardsSortMode::Type) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.category != b.category) return a.category < b.category;
            if (a.item.cardKey != b.item.cardKey) return a.item.cardKey < b.item.cardKey;
            return a.item.cardRank > b.item.cardRank;
        });
    } else {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.item.cardRank != b.item.cardRank) return a.item.cardRank > b.item.cardRank;
            if (a.category != b.category) return a.category < b.category;
            return a.item.cardKey < b.item.cardKey;
        });
    }
    const bool hideWorn = Mode() == InventoryMode::Equipment;
    (void)equipment_.Value();  // the grid follows what is worn
    std::vector<Item> result;
    for (const Entry& entry : entries)
        if (!hideWorn || !IsEquipped(entry.item.cardId)) result.push_back(entry.item);
    return result;
}

// ---- Actions ----

void MegaKnightInventoryModel::Select(const std::string& cardId) {
    if (Mode() == InventoryMode::Equipment) {
        selected_.SetValue(cardId);
        return;
    }
    const std::vector<std::string>& pick = pick_.UntrackedValue();
    if (pick.empty()) {
        const Item tapped = Require(cardId);
        std::vector<std::string> next{tapped.cardId};
        for (const Item& other : cards_.Value()) {
            if (next.size() == CARD_COUNT_TO_MERGE) break;
            if (other.cardId != tapped.cardId && other.cardKey == tapped.cardKey && other.cardRank == tapped.cardRank)
                next.push_back(other.cardId);
        }
        pick_.SetValue(std::move(next));
    } else if (std::find(pick.begin(), pick.end(), cardId) != pick.end()) {
        pick_.SetValue({});
    }
}

// Clears the selection only if it is this card. The actions below pass the current selection
// itself, which therefore clears whatever is selected.
void MegaKnightInventoryModel::Deselect(const std::string& cardId) {
    if (selected_.UntrackedValue() == cardId) selected_.SetValue("");
}

void MegaKnightInventoryModel::Use(const std::string& cardId) {
    Deselect(selected_.UntrackedValue());
    const Item item = Require(cardId);
    const MegaKnightItemCategory category = GetItemDef(item).category;
    // For a locked slot the selection is already gone, but nothing is equipped and no event goes
    // out.
    if (IsSlotLocked(category)) return;
    // The equipment is set before the notifications, so a handler of OnItemUsed that reads it
    // finds the new card.
    equipment_.SetCard(category, cardId);
    OnItemUsed.Invoke(cardId);
    if (useEquipmentEvent_ != nullptr) useEquipmentEvent_->NextFrame({});
}

void MegaKnightInventoryModel::Remove(const std::string& cardId) {
    Deselect(selected_.UntrackedValue());
    const Item item = Require(cardId);
    // The slot is found through the card's category, so the card must still be owned when this is
    // called.
    equipment_.ResetCard(GetItemDef(item).category);
}

void MegaKnightInventoryModel::EnterMergeMode() {
    Deselect(selected_.UntrackedValue());
    mode_.SetValue(InventoryMode::Merge);
    pick_.SetValue({});
    // Raised last, so that listeners meet the new mode with an empty pick.
    OnModeChanged.Invoke(InventoryMode::Merge);
}

void MegaKnightInventoryModel::ExitMergeMode() {
    mode_.SetValue(InventoryMode::Equipment);
    pick_.SetValue({});
    OnModeChanged.Invoke(InventoryMode::Equipment);
}

void MegaKnightInventoryModel::FinishMerge() {
    if (!canMerge_.UntrackedValue()) {
        hm::core::Log::Error(kTag, "Failed to merge items: cannot merge");
        return;
    }
    std::string key;
    std::int32_t rank = 0, next = 0, level = 0;
    // The preview has to be read before any card is removed, because it looks up the first picked
    // card among the owned ones.
    if (!TryGetMergePreview(key, rank, next, level)) {
        hm::core::Log::Error(kTag, "Failed to merge items: cannot get merge result");
        return;
    }
    // A copy, so the ids to remove stay fixed while the card list changes in the loop.
    const std::vector<std::string> pick = pick_.UntrackedValue();
    cards_.Add(key, next, level);
    for (const std::string& id : pick) cards_.RemoveById(id);
    pick_.SetValue({});
}

void MegaKnightInventoryModel::RevertToDefaults() {
    Deselect(selected_.UntrackedValue());
    // ExitMergeMode raises OnModeChanged, so it is called only when there is a mode to leave. The
    // sort mode is not touched.
    if (mode_.UntrackedValue() == InventoryMode::Merge) ExitMergeMode();
    filter_.SetValue(std::nullopt);
}

// ---- IMegaKnightDropSource ----

std::int32_t MegaKnightInventoryModel::ChampionRowRank() const {
    hm::ecs::Entity entity;
    if (!Heroes().KeyToEntity().TryGetValue(ECS::Code::CoreConstants::MegaKnights::MEGA_KNIGHT, entity)) return 0;
    const MegaKnightDefComponent& hero = entity.Get<MegaKnightDefComponent>();
    return hero.rank != nullptr ? hero.rank->Value() : 0;
}

// Lists the item definitions, not the owned cards.
std::vector<DropBuilders::IMegaKnightDropSource::InventoryItem> MegaKnightInventoryModel::InventoryItems() const {
    std::vector<InventoryItem> items;
    for (hm::ecs::Entity entity : world_.With<MegaKnightInventoryItemDefComponent>().Build()) {
        const MegaKnightInventoryItemDefComponent& row = entity.Get<MegaKnightInventoryItemDefComponent>();
        items.push_back({.key = row.key, .category = static_cast<std::int32_t>(row.category), .collection = row.collection});
    }
    // The index is not copied into the items, so the comparison fetches it by key. Sorting by it
    // keeps the result independent of the order in which the world yields its entities, as long as
    // the indices differ.
    std::sort(items.begin(), items.end(), [this](const InventoryItem& a, const InventoryItem& b) {
        return Items().GetData(a.key).index < Items().GetData(b.key).index;
    });
    return items;
}

}  // namespace BWK::Hollowmere::UI::Code::MegaKnight

#pragma once
// The champion's whole saved inventory: the owned equipment pieces and the piece worn in each
// slot, two global variables of their own kinds.
//
//   assets/globals/MegaKnightCards.json:
//   {"type": "GlobalVariableMegaKnightCards", "customKey": "mega_knight_cards", "autoSave": true}
//   assets/globals/MegaKnightEquipment.json:
//   {"type": "GlobalVariableMegaKnightEquipment", "customKey": "mega_knight_equipment", "autoSave": true}
//
// Stored form, compact JSON:
//   {"list":[{"cardId":"<uuid>","cardKey":"Helmet_Iron","cardRank":1,"cardLevel":0}, ...]}
//   {"list":[{"category":1,"cardId":"<uuid>"}, ...]}
// Saved text is outside input: an entry that is not such an object (a missing or mistyped
// member, a rank below 1, a negative level, a slot number outside 0 to 5, an id seen before in
// the list, or a second entry for one slot) is dropped with a warning naming the variable and
// the entry; the other entries load. Text that is no such object at all fails the whole load,
// which the variable logs and answers with its default.
//
// Every change sets a new array, so observers see it through the ordinary value write; writing
// the same content changes nothing. Neither variable checks that a worn id is owned or that a
// key has an item row; readers treat a worn id without an owned piece as an empty slot. Nothing
// here saves. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/globals/BaseGlobalVariable.h"
#include "foundation/globals/VariableTextForm.h"
#include "meta/champion/MegaKnightItemCategory.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

struct MegaKnightCardItem {
    std::string cardId{};   // a UUID, unique among the owned pieces
    std::string cardKey{};  // the piece's item row
    std::int32_t cardRank = 0;
    std::int32_t cardLevel = 0;
    bool operator==(const MegaKnightCardItem&) const = default;
};

struct MegaKnightEquipmentItem {
    MegaKnightItemCategory category = MegaKnightItemCategory::Helmet;
    std::string cardId{};
    bool operator==(const MegaKnightEquipmentItem&) const = default;
};

// The text forms, shared by the variables and their assets' "defaultValue". `owner` names the
// variable in warnings.
struct MegaKnightInventoryJson {
    static std::string WriteCards(const std::vector<MegaKnightCardItem>& list);
    static std::vector<MegaKnightCardItem> ReadCards(std::string_view text, std::string_view owner);
    static std::string WriteEquipment(const std::vector<MegaKnightEquipmentItem>& list);
    static std::vector<MegaKnightEquipmentItem> ReadEquipment(std::string_view text, std::string_view owner);
};

class GlobalVariableMegaKnightCards : public Skerrow::Globals::BaseGlobalVariable<std::vector<MegaKnightCardItem>> {
public:
    using Item = MegaKnightCardItem;
    using BaseGlobalVariable::BaseGlobalVariable;

    // The first piece with this id; on a miss `item` is all empty.
    bool TryGetById(const std::string& id, Item& item);
    // Without every piece of that id (no change when there is none).
    void RemoveById(const std::string& cardId);
    // A new piece under a new UUID, appended.
    Item Add(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel);
    // Appended under the given id.
    Item Add(std::string cardId, std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel);
    // Development only: 0 to 4 pieces (random) of every key and every rank 1 to 7, level 0.
    void GenerateTestingItems(const std::vector<std::string>& itemKeys);

    std::vector<Item> Deserialize(const std::string& text) const override;
    std::string Serialize(const std::vector<Item>& value) const override;
    std::vector<Item> GetDefaultValue() const override { return DefaultValue(); }
};

class GlobalVariableMegaKnightEquipment
    : public Skerrow::Globals::BaseGlobalVariable<std::vector<MegaKnightEquipmentItem>> {
public:
    using Item = MegaKnightEquipmentItem;
    using BaseGlobalVariable::BaseGlobalVariable;

    // The id of the slot's first entry.
    bool TryGetCard(MegaKnightItemCategory category, std::string& cardId);
    // An empty id clears the slot; the same id again changes nothing; another id replaces the
    // slot's entry in place; a slot without one gets an entry appended.
    void SetCard(MegaKnightItemCategory category, const std::string& cardId);
    void ResetCard(MegaKnightItemCategory category);

    std::vector<Item> Deserialize(const std::string& text) const override;
    std::string Serialize(const std::vector<Item>& value) const override;
    std::vector<Item> GetDefaultValue() const override { return DefaultValue(); }
};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight

namespace Skerrow::Globals {

template <>
struct VariableTextForm<std::vector<BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightCardItem>> {
    using List = std::vector<BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightCardItem>;
    static std::string Serialize(const List& value) {
        return BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightInventoryJson::WriteCards(value);
    }
    static List Deserialize(std::string_view text) {
        return BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightInventoryJson::ReadCards(text, "defaultValue");
    }
};

template <>
struct VariableTextForm<std::vector<BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightEquipmentItem>> {
    using List = std::vector<BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightEquipmentItem>;
    static std::string Serialize(const List& value) {
        return BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightInventoryJson::WriteEquipment(value);
    }
    static List Deserialize(std::string_view text) {
        return BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightInventoryJson::ReadEquipment(text, "defaultValue");
    }
};

}  // namespace Skerrow::Globals

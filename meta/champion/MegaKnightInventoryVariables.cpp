/*
 * Holds the champion's owned and worn pieces as two list variables and converts both to and from
 * JSON text. Loading runs from `Deserialize` through `ReadList`, which parses the text once and
 * hands each entry to a reader that either returns an item or throws. Where the throw happens
 * decides the damage: inside the entry loop it costs one entry, before it the whole load. Changes
 * copy the current list, edit the copy and store it with `SetValue`, so the stored list is never
 * edited in place.
 */
#include "meta/champion/MegaKnightInventoryVariables.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {
namespace {

constexpr const char* kTag = "MegaKnightInventory";
constexpr std::int32_t kTestingMaxRank = 7, kTestingMaxCopies = 4;

using Json = nlohmann::json;

// Throws the one exception type that `ReadList` catches per entry. Checks made while reading an
// entry should fail through here, or a single bad entry would end the whole load.
[[noreturn]] void Fail(const std::string& message) { throw hm::core::FormatException(message); }

using OrderedJson = nlohmann::ordered_json;  // members in the stored order

// Indent -1 puts everything on one line. The `replace` handler swaps invalid UTF-8 for the
// replacement character, where the library's default would throw in the middle of a save.
std::string Dump(const OrderedJson& json) { return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

// The "list" array of a stored text; an absent or null list is an empty one.
const Json* ListOf(const Json& root) {
    // The result points into `root`, so the caller keeps the parsed document alive while it walks
    // the list. Null stands for no entries and is not an error.
    if (!root.is_object()) Fail("expected a JSON object with \"list\"");
    const auto it = root.find("list");
    if (it == root.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Fail("list: expected an array");
    return &*it;
}

// Translates the library's own exceptions, so callers have one type to handle for bad text.
Json Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        Fail(std::string("not JSON: ") + error.what());
    }
}

// Returns a reference into `entry`, to be copied before the document goes away. `entry` must
// already be known to be an object.
const std::string& Text(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) Fail(std::string(key) + ": expected a string");
    return it->get_ref<const std::string&>();
}

// Accepts JSON integers only: 1.0 is a float to the library and is refused, as is "1". `min` is
// the lowest value allowed.
std::int32_t Int(const Json& entry, const char* key, std::int64_t min) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) Fail(std::string(key) + ": expected an integer");
    // Checked before the signed read, which would turn 18446744073709551615 into -1 and put that
    // wrong number in the message.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
        Fail(std::string(key) + ": beyond a 32-bit integer");
    const std::int64_t value = it->get<std::int64_t>();
    if (value < min || value > std::numeric_limits<std::int32_t>::max())
        Fail(std::string(key) + ": " + std::to_string(value) + " is out of range");
    return static_cast<std::int32_t>(value);
}

// Reads every entry with `read`, dropping the ones it refuses with a warning.
template <class TItem, class TRead>
std::vector<TItem> ReadList(std::string_view text, std::string_view owner, TRead read) {
    // Outside the loop's `try` on purpose: text that does not parse, or has no usable list, must
    // reach the caller instead of passing for an empty inventory.
    const Json root = Parse(text);
    std::vector<TItem> list;
    const Json* entries = ListOf(root);
    if (entries == nullptr) return list;
    for (size_t i = 0; i < entries->size(); ++i) {
        try {
            const Json& entry = (*entries)[i];
            if (!entry.is_object()) Fail("expected an object");
            // `read` also gets the entries accepted so far, to find duplicates. A refused entry is
            // not among them: if the first entry with some id has rank 0 and is dropped, a later
            // valid one with that id still loads.
            list.push_back(read(entry, list));
        } catch (const hm::core::FormatException& error) {
            hm::core::Log::Warning(kTag, "Dropped saved entry " + std::to_string(i) + " of '" + std::string(owner) +
                                             "': " + error.what());
        }
    }
    return list;
}

}  // namespace

// For messages only; a value without a name in the enum table comes out as its number.
std::string CategoryName(MegaKnightItemCategory category) {
    for (const auto& [name, member] : Skerrow::TabrelEditorV2::TabrelEnumNames<MegaKnightItemCategory>::values)
        if (member == category) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(category));
}

// ---- Text forms ----

std::string MegaKnightInventoryJson::WriteCards(const std::vector<MegaKnightCardItem>& list) {
    OrderedJson items = OrderedJson::array();
    for (const MegaKnightCardItem& item : list)
        items.push_back(OrderedJson{{"cardId", item.cardId},
                                    {"cardKey", item.cardKey},
                                    {"cardRank", item.cardRank},
                                    {"cardLevel", item.cardLevel}});
    return Dump(OrderedJson{{"list", std::move(items)}});
}

std::vector<MegaKnightCardItem> MegaKnightInventoryJson::ReadCards(std::string_view text, std::string_view owner) {
    // The members are read in the order written, so a warning names the first bad one. Rank starts
    // at 1 because 0 is what the boosts take as nothing worn.
    return ReadList<MegaKnightCardItem>(text, owner, [](const Json& entry, const std::vector<MegaKnightCardItem>& read) {
        MegaKnightCardItem item{.cardId = Text(entry, "cardId"),
                                .cardKey = Text(entry, "cardKey"),
                                .cardRank = Int(entry, "cardRank", 1),
                                .cardLevel = Int(entry, "cardLevel", 0)};
        if (item.cardId.empty()) Fail("cardId: empty");
        if (item.cardKey.empty()) Fail("cardKey: empty");
        // The first entry with an id wins. `TryGetById` returns the first match and `RemoveById`
        // erases all of them, so two pieces sharing an id could not be told apart.
        const bool seen = std::any_of(read.begin(), read.end(), [&](const auto& other) { return other.cardId == item.cardId; });
        if (seen) Fail("cardId '" + item.cardId + "' is owned twice");
        return item;
    });
}

std::string MegaKnightInventoryJson::WriteEquipment(const std::vector<MegaKnightEquipmentItem>& list) {
    OrderedJson items = OrderedJson::array();
    for (const MegaKnightEquipmentItem& item : list)
        items.push_back(OrderedJson{{"category", static_cast<std::int32_t>(item.category)}, {"cardId", item.cardId}});
    return Dump(OrderedJson{{"list", std::move(items)}});
}

std::vector<MegaKnightEquipmentItem> MegaKnightInventoryJson::ReadEquipment(std::string_view text, std::string_view owner) {
    return ReadList<MegaKnightEquipmentItem>(
        text, owner, [](const Json& entry, const std::vector<MegaKnightEquipmentItem>& read) {
            // The number is tested with `IsCategory` before the cast, so no item carries a
            // category outside the enum.
            const std::int32_t category = Int(entry, "category", 0);
            if (!IsCategory(category)) Fail("category: " + std::to_string(category) + " is no slot");
            MegaKnightEquipmentItem item{.category = static_cast<MegaKnightItemCategory>(category),
                                         .cardId = Text(entry, "cardId")};
            // One entry per slot, the earlier one winning; `TryGetCard` would never get to a
            // second.
            const bool taken = std::any_of(read.begin(), read.end(), [&](const auto& other) { return other.category == item.category; });
            if (taken) Fail("slot " + CategoryName(item.category) + " is worn twice");
            return item;
        });
}

// ---- Owned pieces ----

bool GlobalVariableMegaKnightCards::TryGetById(const std::string& id, Item& item) {
    for (const Item& owned : Value()) {
        if (owned.cardId == id) {
            item = owned;
            return true;
        }
    }
    // Clears what the caller passed in, so a reused item, such as a slot of the boost system, does
    // not keep the piece found last time.
    item = Item{};
    return false;
}

// Leaves the equipment variable alone: if the piece was worn, its slot still names the id, and the
// boost system then counts that slot as empty.
void GlobalVariableMegaKnightCards::RemoveById(const std::string& cardId) {
    std::vector<Item> next = Value();
    std::erase_if(next, [&](const Item& item) { return item.cardId == cardId; });
    SetValue(std::move(next));
}

GlobalVariableMegaKnightCards::Item GlobalVariableMegaKnightCards::Add(std::string cardKey, std::int32_t cardRank,
                                                                       std::int32_t cardLevel) {
    return Add(hm::core::NewGuid(), std::move(cardKey), cardRank, cardLevel);
}

// The id is not compared with those already owned. The caller must pass a new one, since
// `ReadCards` keeps only the first of two equal ids at the next load.
GlobalVariableMegaKnightCards::Item GlobalVariableMegaKnightCards::Add(std::string cardId, std::string cardKey,
                                                                       std::int32_t cardRank, std::int32_t cardLevel) {
    Item item{.cardId = std::move(cardId), .cardKey = std::move(cardKey), .cardRank = cardRank, .cardLevel = cardLevel};
    std::vector<Item> next = Value();
    next.push_back(item);
    SetValue(std::move(next));
    return item;
}

// Replaces the whole inventory instead of adding to it. The upper bound of `Range` is exclusive,
// hence the + 1. Ten keys give 70 pairs of key and rank with up to 4 copies each, so at most 280
// pieces.
void GlobalVariableMegaKnightCards::GenerateTestingItems(const std::vector<std::string>& itemKeys) {
    hm::core::MersenneRandom random;
    std::vector<Item> next;
    for (const std::string& key : itemKeys)
        for (std::int32_t rank = 1; rank <= kTestingMaxRank; ++rank)
            for (int copies = random.Range(0, kTestingMaxCopies + 1); copies > 0; --copies)
                next.push_back(Item{.cardId = hm::core::NewGuid(), .cardKey = key, .cardRank = rank, .cardLevel = 0});
    SetValue(std::move(next));
}

// Bad entries are dropped inside `ReadCards`, but a `FormatException` about the text as a whole
// passes through to the caller.
std::vector<GlobalVariableMegaKnightCards::Item> GlobalVariableMegaKnightCards::Deserialize(const std::string& text) const {
    return MegaKnightInventoryJson::ReadCards(text, Name());
}

std::string GlobalVariableMegaKnightCards::Serialize(const std::vector<Item>& value) const {
    return MegaKnightInventoryJson::WriteCards(value);
}

// ---- Worn pieces ----

bool GlobalVariableMegaKnightEquipment::TryGetCard(MegaKnightItemCategory category, std::string& cardId) {
    for (const Item& item : Value()) {
        if (item.category == category) {
            cardId = item.cardId;
            return true;
        }
    }
    // Emptied on a miss, so an id from an earlier call cannot be mistaken for this slot's.
    cardId.clear();
    return false;
}

void GlobalVariableMegaKnightEquipment::SetCard(MegaKnightItemCategory category, const std::string& cardId) {
    if (cardId.empty()) {
        ResetCard(category);
        return;
    }
    std::vector<Item> next = Value();
    // Replacing inside the found entry keeps the slot's place in the list; only a slot with no
    // entry yet grows it.
    const auto slot = std::find_if(next.begin(), next.end(), [&](const Item& item) { return item.category == category; });
    if (slot == next.end()) {
        next.push_back(Item{.category = category, .cardId = cardId});
    } else {
        // Wearing the same piece again returns before `SetValue`, so nothing is written.
        if (slot->cardId == cardId) return;
        slot->cardId = cardId;
    }
    SetValue(std::move(next));
}

void GlobalVariableMegaKnightEquipment::ResetCard(MegaKnightItemCategory category) {
    std::vector<Item> next = Value();
    // `erase_if` returns how many entries it removed; at 0 the slot was already empty and the copy
    // is thrown away unwritten.
    if (std::erase_if(next, [&](const Item& item) { return item.category == category; }) == 0) return;
    SetValue(std::move(next));
}

std::vector<GlobalVariableMegaKnightEquipment::Item> GlobalVariableMegaKnightEquipment::Deserialize(
    const std::string& text) const {
    return MegaKnightInventoryJson::ReadEquipment(text, Name());
}

// Categories are stored as numbers, so renumbering the enum would move saved pieces to other
// slots.
std::string GlobalVariableMegaKnightEquipment::Serialize(const std::vector<Item>& value) const {
    return MegaKnightInventoryJson::WriteEquipment(value);
}

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight

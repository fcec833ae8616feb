#pragma once
// The one reward value: an item type, an item key and an amount, or a loot box of further drops.
//
//   Drop gems = Drop::Int("hard_currency", "Gems", 50);
//   Drop chest = Drop::LootBox("chest", "wood", {gems, Drop::BigDouble("currency", "bones", 1500)});
//   if (gems.ItemTypeIs("hard_currency")) AddGems(gems.ItemKey(), gems.IntAmount());
//
// Drops are made only by these factories and by reading their saved JSON form (DropJson.h).
// Only the amount named by `AmountType()` carries meaning; the others are zero (integer 0, big
// number with mantissa 0 and exponent 0), and only a loot box has children (possibly none). A
// drop is a value: copying it copies its fields and shares its (immutable) child array, so
// copies are cheap. Equality compares every field and the children, in order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/drops/DropAmountType.h"
#include "foundation/numeric/BigDouble.h"

namespace Velloran::DropSystem {

class Drop;
// A loot box's children; shared between copies of the drop.
using DropArray = std::shared_ptr<const std::vector<Drop>>;

class Drop {
public:
    static Drop Int(std::string itemType, std::string itemKey, std::int32_t amount);
    static Drop BigDouble(std::string itemType, std::string itemKey, Skerrow::Numeric::BigDouble amount);
    static Drop LootBox(std::string itemType, std::string itemKey, std::vector<Drop> drops);
    // Keeps the given array; a null array becomes an empty one.
    static Drop LootBox(std::string itemType, std::string itemKey, DropArray drops);

    const std::string& ItemKey() const { return itemKey_; }
    DropAmountType AmountType() const { return amountType_; }
    // The amount when the drop is of that amount type; otherwise InvalidOperationException
    // "Cannot get IntAmount for BigDouble drop" (and likewise).
    std::int32_t IntAmount() const;
    const Skerrow::Numeric::BigDouble& BigDoubleAmount() const;
    const std::vector<Drop>& LootBoxDrops() const;
    // The shared child array of a loot box (same check as `LootBoxDrops`).
    const DropArray& LootBoxDropArray() const;

    // Case-sensitive, ordinal: the only way handlers choose the drops they open.
    bool ItemTypeIs(std::string_view type) const { return itemType_ == type; }
    // The amount as shown: the integer, the compact big-number text ("1.50K"), or the number of
    // direct children of a loot box.
    std::string GetStringAmount() const;
    // "[Drop: type=currency, key=bones, bigDoubleAmount=1500]", as logs and errors show it.
    std::string ToString() const;

    friend bool operator==(const Drop& a, const Drop& b);

private:
    friend class DropJson;

    Drop(std::string itemType, std::string itemKey, DropAmountType amountType, std::int32_t intAmount,
         Skerrow::Numeric::BigDouble bigDoubleAmount, DropArray lootBoxDrops);
    [[noreturn]] void ThrowWrongAmount(std::string_view accessor) const;

    std::string itemType_;
    std::string itemKey_;
    DropAmountType amountType_;
    std::int32_t intAmount_;
    Skerrow::Numeric::BigDouble bigDoubleAmount_;
    DropArray lootBoxDrops_;  // null unless a loot box
};

}  // namespace Velloran::DropSystem

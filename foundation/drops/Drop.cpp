/*
 * Builds reward values through factories that fill the one amount matching the type and set the
 * others to fixed neutral values. The amount accessors check the type before they return, while
 * the text functions switch on it. Loot boxes hold their children in a shared immutable array, so
 * printing and comparing recurse through nested boxes. Equality relies on the neutral values,
 * since it also compares the amounts that a drop does not use.
 */
#include "foundation/drops/Drop.h"

#include <utility>

#include "foundation/numeric/BigString.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

namespace {

// The "no amount" big number of the saved form: mantissa 0, exponent 0 (not `BigDouble::Zero`,
// whose exponent is the smallest one).
constexpr BigDouble kNoBigDoubleAmount{0.0, 0};

// A static empty list, so ToString can bind a reference to it when a drop has no child array.
const std::vector<Drop>& NoChildren() {
    static const std::vector<Drop> empty;
    return empty;
}

}  // namespace

std::string_view DropAmountTypeName(DropAmountType type) {
    switch (type) {
        case DropAmountType::Int:
            return "Int";
        case DropAmountType::BigDouble:
            return "BigDouble";
        case DropAmountType::LootBox:
            return "LootBox";
    }
    // Reached only when the value is none of the three enumerators, for example after a cast from
    // another integer.
    return "?";
}

Drop::Drop(std::string itemType, std::string itemKey, DropAmountType amountType, std::int32_t intAmount,
           Skerrow::Numeric::BigDouble bigDoubleAmount, DropArray lootBoxDrops)
    : itemType_(std::move(itemType)),
      itemKey_(std::move(itemKey)),
      amountType_(amountType),
      intAmount_(intAmount),
      bigDoubleAmount_(bigDoubleAmount),
      lootBoxDrops_(std::move(lootBoxDrops)) {}

Drop Drop::Int(std::string itemType, std::string itemKey, std::int32_t amount) {
    return Drop(std::move(itemType), std::move(itemKey), DropAmountType::Int, amount, kNoBigDoubleAmount, nullptr);
}

Drop Drop::BigDouble(std::string itemType, std::string itemKey, Skerrow::Numeric::BigDouble amount) {
    return Drop(std::move(itemType), std::move(itemKey), DropAmountType::BigDouble, 0, amount, nullptr);
}

// Moves the vector into a shared immutable array and hands it to the overload below, so the
// children are not copied here or when the drop itself is copied.
Drop Drop::LootBox(std::string itemType, std::string itemKey, std::vector<Drop> drops) {
    return LootBox(std::move(itemType), std::move(itemKey),
                   std::make_shared<const std::vector<Drop>>(std::move(drops)));
}

Drop Drop::LootBox(std::string itemType, std::string itemKey, DropArray drops) {
    // LootBoxDrops and GetStringAmount dereference the array without a null check, so a loot box
    // without children needs an empty array instead of null.
    if (!drops) drops = std::make_shared<const std::vector<Drop>>();
    return Drop(std::move(itemType), std::move(itemKey), DropAmountType::LootBox, 0, kNoBigDoubleAmount,
                std::move(drops));
}

// Being noreturn, it lets an accessor check in one line and fall through to its return only when
// the type matches.
void Drop::ThrowWrongAmount(std::string_view accessor) const {
    throw hm::core::InvalidOperationException("Cannot get " + std::string(accessor) + " for " +
                                              std::string(DropAmountTypeName(amountType_)) + " drop");
}

std::int32_t Drop::IntAmount() const {
    if (amountType_ != DropAmountType::Int) ThrowWrongAmount("IntAmount");
    return intAmount_;
}

const BigDouble& Drop::BigDoubleAmount() const {
    if (amountType_ != DropAmountType::BigDouble) ThrowWrongAmount("BigDoubleAmount");
    return bigDoubleAmount_;
}

// Goes through the array accessor so that the type check exists once; the error text therefore
// says "LootBoxDrops" for both.
const std::vector<Drop>& Drop::LootBoxDrops() const { return *LootBoxDropArray(); }

const DropArray& Drop::LootBoxDropArray() const {
    if (amountType_ != DropAmountType::LootBox) ThrowWrongAmount("LootBoxDrops");
    return lootBoxDrops_;
}

std::string Drop::GetStringAmount() const {
    switch (amountType_) {
        case DropAmountType::Int:
            return std::to_string(intAmount_);
        case DropAmountType::BigDouble:
            return BigString::ToString(bigDoubleAmount_);
        case DropAmountType::LootBox:
            return std::to_string(lootBoxDrops_->size());
    }
    return "";
}

// Children print themselves in full inside the parent's brackets: a chest with one drop of 50 gems
// gives "[Drop: type=chest, key=wood, lootBoxDrops=[Drop: type=hard_currency, key=Gems,
// intAmount=50]]".
std::string Drop::ToString() const {
    std::string text = "[Drop: type=" + itemType_ + ", key=" + itemKey_;
    switch (amountType_) {
        case DropAmountType::Int:
            text += ", intAmount=" + std::to_string(intAmount_);
            break;
        case DropAmountType::BigDouble:
            text += ", bigDoubleAmount=" + bigDoubleAmount_.ToString();
            break;
        case DropAmountType::LootBox: {
            text += ", lootBoxDrops=";
            // A null array prints as no children, so a drop can still be described in an error
            // message.
            const std::vector<Drop>& children = lootBoxDrops_ ? *lootBoxDrops_ : NoChildren();
            for (size_t i = 0; i < children.size(); ++i) text += (i ? ", " : "") + children[i].ToString();
            break;
        }
    }
    return text + "]";
}

bool operator==(const Drop& a, const Drop& b) {
    if (a.itemType_ != b.itemType_ || a.itemKey_ != b.itemKey_ || a.amountType_ != b.amountType_ ||
        a.intAmount_ != b.intAmount_ || !(a.bigDoubleAmount_ == b.bigDoubleAmount_))
        return false;
    // Pointer equality settles copies that share one array without visiting the children, and also
    // two drops that both have none. Past the next line both arrays exist, and the vector
    // comparison calls this operator for each pair of children.
    if (a.lootBoxDrops_ == b.lootBoxDrops_) return true;
    if (!a.lootBoxDrops_ || !b.lootBoxDrops_) return false;
    return *a.lootBoxDrops_ == *b.lootBoxDrops_;
}

}  // namespace Velloran::DropSystem

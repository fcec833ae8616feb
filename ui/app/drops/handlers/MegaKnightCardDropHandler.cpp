/*
 * Packs a champion card's key and rank into one string, reads it back, and adds the card it names.
 * CheckDrop and OpenDrop both go through Unpack, so a malformed identifier throws from either
 * before a card is added. Pack checks nothing itself.
 */
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

#include <charconv>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "ui/app/drops/DropItemTypes.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {

std::string MegaKnightCardDropHandler::Pack(std::string_view cardKey, std::int32_t cardRank) {
    // The key must not contain "$", since Unpack splits at the first one.
    return std::string(cardKey) + "$" + std::to_string(cardRank);
}

void MegaKnightCardDropHandler::Unpack(std::string_view cardIdentifier, std::string& cardKey, std::int32_t& cardRank) {
    const size_t separator = cardIdentifier.find('$');
    if (separator == std::string_view::npos) {
        cardKey = std::string(cardIdentifier);
        cardRank = kDefaultRank;
        return;
    }
    std::string_view rank = cardIdentifier.substr(separator + 1);
    // For "A$3$x" this leaves "3"; without a second "$", find returns npos and the whole rest is
    // kept.
    rank = rank.substr(0, rank.find('$'));
    const std::string what = "Champion card rank '" + std::string(rank) + "' of '" + std::string(cardIdentifier) + "'";
    // One optional sign, then digits only; from_chars reads no "+" itself.
    std::string_view digits = rank;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // from_chars does accept a minus, so "+-3" would otherwise read as -3 once the plus is
    // dropped. A plain "-3" does parse, and CheckDrop refuses it.
    const bool signedTwice = digits.size() < rank.size() && !digits.empty() && digits.front() == '-';
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) throw hm::core::OverflowException(what + " is beyond a 32-bit integer");
    // Comparing end catches trailing characters: from "3a" from_chars reads 3 and stops at the "a"
    // without an error.
    if (digits.empty() || signedTwice || error != std::errc() || end != digits.data() + digits.size())
        throw hm::core::FormatException(what + " is not a decimal integer");
    // Written only after the checks, so a throw leaves the caller's variables unchanged.
    cardKey = std::string(cardIdentifier.substr(0, separator));
    cardRank = value;
}

bool MegaKnightCardDropHandler::CanOpenDrop(const Velloran::DropSystem::Drop& drop) {
    return drop.ItemTypeIs(DropItemTypes::kMegaKnightCard);
}

void MegaKnightCardDropHandler::CheckDrop(const Velloran::DropSystem::Drop& drop) const {
    std::string key;
    std::int32_t rank = 0;
    Unpack(drop.ItemKey(), key, rank);
    if (rank < 1) throw hm::core::ArgumentOutOfRangeException("Champion card '" + drop.ItemKey() + "' has rank " + std::to_string(rank));
    // An empty hasItem_ skips the key test, as calling an empty std::function would throw.
    if (hasItem_ && !hasItem_(key)) throw hm::core::KeyNotFoundException("No champion item '" + key + "' for the card '" + drop.ItemKey() + "'");
}

void MegaKnightCardDropHandler::OpenDrop(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType,
                                         const std::string&, const std::optional<std::string>&) {
    // Repeated here so that a drop opened without a prior check still throws before the Add.
    CheckDrop(drop);
    std::string key;
    std::int32_t rank = 0;
    Unpack(drop.ItemKey(), key, rank);
    cards_->Add(std::move(key), rank, 0);
}

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers

#pragma once
// The champion card's identity inside a drop: the item key of a "mega_knight_card" drop is the
// card key, "$" and the card's rank in decimal ("Helmet_Iron$3"). The chest and card screens read
// it with `Unpack`, the champion card builders write it with `Pack`.
//
// The handler that adds such a card to the champion's cards comes with the champion inventory;
// until then no handler opens "mega_knight_card" drops, so the drop controller refuses them.

#include <cstdint>
#include <string>
#include <string_view>

namespace BWK::Hollowmere::UI::Code::DropHandlers {

class MegaKnightCardDropHandler {
public:
    static constexpr std::int32_t kDefaultRank = 1;  // an identifier without "$"

    // "{cardKey}${cardRank}".
    static std::string Pack(std::string_view cardKey, std::int32_t cardRank);
    // The key is the text before the first "$"; the rank the decimal integer after it (up to a
    // second "$", if any), or `kDefaultRank` when there is no "$". A rank that is not a decimal
    // integer throws hm::core::FormatException, one beyond 32 bits hm::core::OverflowException;
    // both name the identifier.
    static void Unpack(std::string_view cardIdentifier, std::string& cardKey, std::int32_t& cardRank);
};

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers

#pragma once
// The champion card's identity inside a drop: the item key of a "mega_knight_card" drop is the
// card key, "$" and the card's rank in decimal ("Helmet_Iron$3"). The chest and card screens read
// it with `Unpack`, the champion card builders write it with `Pack`.
//
// As a handler (registered by the champion menu module) it opens "mega_knight_card" drops: one
// drop is one new card of that key and rank at level 0, whatever its amount. A key without an item
// row (`hasItem` says) or a rank below 1 is refused by CheckDrop, before anything is credited.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/drops/IDropHandler.h"
#include "meta/champion/MegaKnightInventoryVariables.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {

class MegaKnightCardDropHandler final : public Velloran::DropSystem::IDropHandler {
public:
    MegaKnightCardDropHandler(ECS::Code::MegaKnight::GlobalVariableMegaKnightCards& cards,
                              std::function<bool(const std::string& cardKey)> hasItem)
        : cards_(&cards), hasItem_(std::move(hasItem)) {}

    bool CanOpenDrop(const Velloran::DropSystem::Drop& drop) override;
    void CheckDrop(const Velloran::DropSystem::Drop& drop) const override;
    void OpenDrop(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType sourceType,
                  const std::string& sourceName, const std::optional<std::string>& sourceKey) override;

    static constexpr std::int32_t kDefaultRank = 1;  // an identifier without "$"

    // "{cardKey}${cardRank}".
    static std::string Pack(std::string_view cardKey, std::int32_t cardRank);
    // The key is the text before the first "$"; the rank the decimal integer after it (up to a
    // second "$", if any), or `kDefaultRank` when there is no "$". A rank that is not a decimal
    // integer throws hm::core::FormatException, one beyond 32 bits hm::core::OverflowException;
    // both name the identifier.
    static void Unpack(std::string_view cardIdentifier, std::string& cardKey, std::int32_t& cardRank);

private:
    ECS::Code::MegaKnight::GlobalVariableMegaKnightCards* cards_ = nullptr;
    std::function<bool(const std::string& cardKey)> hasItem_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers

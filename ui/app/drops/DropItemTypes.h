#pragma once
// The item types of the game's drops: which handler opens a leaf, which card shows it.

namespace BWK::Hollowmere::UI::Code::DropItemTypes {

inline constexpr const char* kCurrency = "currency";            // big-number amount of a currency
inline constexpr const char* kHardCurrency = "hard_currency";   // integer amount of gems or keys
inline constexpr const char* kZombieCard = "zombie_card";       // integer points of a zombie card
inline constexpr const char* kMegaKnightCard = "mega_knight_card";  // one champion card, "key$rank"
inline constexpr const char* kChest = "chest";                  // a loot box shown with the chest scene
inline constexpr const char* kList = "list";                    // a loot box of combined drops

}  // namespace BWK::Hollowmere::UI::Code::DropItemTypes

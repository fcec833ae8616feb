#pragma once
// The champion's six body slots. Item rows name them ("category": "Helmet"); saved equipment
// stores their numbers (0 to 5).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "data/tabrel/TabrelField.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

enum class MegaKnightItemCategory : std::int32_t { Helmet = 0, Weapon = 1, Shield = 2, Body = 3, Cape = 4, Shoes = 5 };

// Every slot, in ascending order: how screens and systems walk the slots.
inline constexpr std::array<MegaKnightItemCategory, 6> kMegaKnightItemCategories{
    MegaKnightItemCategory::Helmet, MegaKnightItemCategory::Weapon, MegaKnightItemCategory::Shield,
    MegaKnightItemCategory::Body,   MegaKnightItemCategory::Cape,   MegaKnightItemCategory::Shoes};

// "Helmet" ... "Shoes"; the number as text for a value outside the six.
std::string CategoryName(MegaKnightItemCategory category);
// True for the six members.
constexpr bool IsCategory(std::int64_t value) { return value >= 0 && value <= 5; }

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightItemCategory> {
    using C = BWK::Hollowmere::ECS::Code::MegaKnight::MegaKnightItemCategory;
    static constexpr std::array<std::pair<std::string_view, C>, 6> values{{
        {"Helmet", C::Helmet},
        {"Weapon", C::Weapon},
        {"Shield", C::Shield},
        {"Body", C::Body},
        {"Cape", C::Cape},
        {"Shoes", C::Shoes},
    }};
};

}  // namespace Skerrow::TabrelEditorV2

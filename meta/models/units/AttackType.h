#pragma once
// The kinds of attack damage, shared by unit rows, buff rows, resists and the damage rules.
// Values are the saved and table forms: 7 is not used.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "data/tabrel/TabrelField.h"

namespace BWK::Hollowmere::ECS::Code::Units {

enum class AttackType : std::int32_t {
    Unknown = 0,
    Melee = 1,
    Range = 2,
    Explosion = 3,
    Fire = 4,
    Poison = 5,
    Freeze = 6,
    DamageBack = 8,
};

}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Units::AttackType> {
    using AttackType = BWK::Hollowmere::ECS::Code::Units::AttackType;
    static constexpr std::array<std::pair<std::string_view, AttackType>, 8> values{{
        {"Unknown", AttackType::Unknown},
        {"Melee", AttackType::Melee},
        {"Range", AttackType::Range},
        {"Explosion", AttackType::Explosion},
        {"Fire", AttackType::Fire},
        {"Poison", AttackType::Poison},
        {"Freeze", AttackType::Freeze},
        {"DamageBack", AttackType::DamageBack},
    }};
};

}  // namespace Skerrow::TabrelEditorV2

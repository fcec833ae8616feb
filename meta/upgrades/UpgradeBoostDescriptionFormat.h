/*
 * Names the ways a boost value can be printed and maps the texts used in table rows to them. The
 * enumeration and the name table have to change together, because a member without a pair has no
 * name a row could use.
 */
#pragma once
// How the shop prints an upgrade's boost value (UpgradeBoostDescriptionFormatter.h); read from
// the rows by member name ("Add_Percent").

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "data/tabrel/TabrelField.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

// Only the Add_ members can print a plus sign; the others ignore the caller's wish for one.
enum class UpgradeBoostDescriptionFormat : std::int32_t {
    Empty = 0,
    Add_Int = 1,
    Add_Float = 2,
    Add_BigDouble = 3,
    Add_Percent = 4,
    Int = 5,
    // Prints the size without its minus, so a boost of -3 reads "3".
    Int_Abs = 6,
    Float = 7,
    Percent = 8,
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Upgrades::UpgradeBoostDescriptionFormat> {
    using F = BWK::Hollowmere::ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
    // The size is written out: a tenth pair does not compile until it is raised, and a size above
    // the number of pairs would add entries with an empty name that stand for Empty.
    static constexpr std::array<std::pair<std::string_view, F>, 9> values{{{"Empty", F::Empty},
                                                                           {"Add_Int", F::Add_Int},
                                                                           {"Add_Float", F::Add_Float},
                                                                           {"Add_BigDouble", F::Add_BigDouble},
                                                                           {"Add_Percent", F::Add_Percent},
                                                                           {"Int", F::Int},
                                                                           {"Int_Abs", F::Int_Abs},
                                                                           {"Float", F::Float},
                                                                           {"Percent", F::Percent}}};
};

}  // namespace Skerrow::TabrelEditorV2

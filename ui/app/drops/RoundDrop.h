#pragma once
// A reward list served one drop per round, in turn: a store item of drop type Round grants the
// drop at its purchase count modulo the list's length, each purchase the next one. A list
// without drops grants nothing (and warns) instead of dividing by zero; a negative count (an
// edited save) still lands in the list.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/drops/Drop.h"

namespace BWK::Hollowmere::UI::Code {

class RoundDrop {
public:
    // `owner` names the list in the warning ("Starter_Pack").
    static std::optional<Velloran::DropSystem::Drop> Pick(const std::vector<Velloran::DropSystem::Drop>& drops,
                                                          std::int32_t round, std::string_view owner);
};

}  // namespace BWK::Hollowmere::UI::Code

#pragma once
// Which amount of a `Drop` carries meaning. The numbers are saved (pending drops), so they never change.

#include <cstdint>
#include <string_view>

namespace Velloran::DropSystem {

enum class DropAmountType : std::int32_t { Int = 0, BigDouble = 1, LootBox = 2 };

// "Int", "BigDouble", "LootBox"; the number for any other value.
std::string_view DropAmountTypeName(DropAmountType type);

}  // namespace Velloran::DropSystem

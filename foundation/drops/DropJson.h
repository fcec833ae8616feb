#pragma once
// The JSON form of a `Drop`, as the saved pending-drop list holds it. Keys in this order:
//   {"itemType":"hard_currency","itemKey":"Gems","amountType":0,"intAmount":50,
//    "bigDoubleAmount":{"N":0.0,"E":0},"lootBoxDrops":null}
// ("N" the mantissa, "E" the exponent; "lootBoxDrops" an array of drops, or null when not a loot box).
//
// Reading is for saved, hence outside, input: keys the form does not know are ignored, missing
// keys keep their defaults (a null or missing text is empty, a missing amount zero), and anything
// else that is not the form throws `hm::core::FormatException` naming the field path
// ("lootBoxDrops[1].amountType: expected 0, 1 or 2"). Loot boxes nest at most `kMaxDepth` deep.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/drops/Drop.h"

namespace Velloran::DropSystem {

class DropJson {
public:
    // Deeper than any chest the game builds (a collection chest of chests in a list is three).
    static constexpr int kMaxDepth = 32;

    // Appends the drop's compact JSON to `out`, as nlohmann::json's dump (no indentation, broken
    // UTF-8 replaced by U+FFFD) writes it.
    static void Write(const Drop& drop, std::string& out);
    // The same for one text (quoted and escaped) and for numbers.
    static void WriteText(std::string_view text, std::string& out);
    static void WriteNumber(double value, std::string& out);
    static void WriteNumber(std::int64_t value, std::string& out);
    // `path` prefixes the field paths of the errors.
    static Drop Read(const nlohmann::json& json, const std::string& path = "");
};

}  // namespace Velloran::DropSystem

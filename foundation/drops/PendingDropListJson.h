#pragma once
// The saved text of the pending-drop list: compact JSON, keys in this order,
//   {"list":[{"dropSourceType":0,"dropSourceName":"unit_drop","dropSourceKey":null,"drop":{...}}]}
// with each "drop" in the form of DropJson.h.
//
// The text comes from the saved game, so it is outside input. Text that is not JSON, not an
// object, or whose "list" is neither an array nor null throws hm::core::FormatException. A
// malformed entry (wrong types, numbers out of range, a missing or null drop, loot boxes nested
// too deep) is skipped with an error naming its index and fault, and the other entries are kept:
// one bad reward must not cost the player the rest. `{}` and `{"list":null}` read as empty;
// unknown keys are ignored; missing ones keep their defaults (a null name or key is empty).

#include <string>
#include <string_view>
#include <vector>

#include "foundation/drops/PendingDrop.h"

namespace Velloran::DropSystem {

class PendingDropListJson {
public:
    static std::string Serialize(const std::vector<PendingDrop>& list);
    // `owner` names the list in the error lines of skipped entries.
    static std::vector<PendingDrop> Deserialize(std::string_view text, std::string_view owner);
};

}  // namespace Velloran::DropSystem

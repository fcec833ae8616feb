#pragma once
// A reward granted but not yet shown and applied, with what granted it: one entry of the saved
// pending-drop list (GlobalVariableListPendingDrop.h). Entries are never edited once queued.

#include <optional>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"

namespace Velloran::DropSystem {

struct PendingDrop {
    DropSourceType dropSourceType = DropSourceType::InGame;
    std::string dropSourceName;                // "store", "currencies_store", "unit_drop", "level_completion_chest"
    std::optional<std::string> dropSourceKey;  // the granting item's key; none for level and unit drops
    Drop drop;

    friend bool operator==(const PendingDrop&, const PendingDrop&) = default;
};

}  // namespace Velloran::DropSystem

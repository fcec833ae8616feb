#pragma once
// Applies drops of some item types to the game state. Handlers are registered with the
// controller during module install; each leaf of a drop goes to the first one that accepts it.

#include <optional>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"

namespace Velloran::DropSystem {

class IDropHandler {
public:
    virtual ~IDropHandler() = default;

    // Decide with `drop.ItemTypeIs(...)` only, so the answer never depends on game state.
    virtual bool CanOpenDrop(const Drop& drop) = 0;
    // Throws what `OpenDrop` would throw for this drop before it changed anything (an unknown
    // key, the wrong amount type, a bad rank), so a drop is checked whole before any of it is
    // credited. Nothing by default.
    virtual void CheckDrop(const Drop& drop) const { (void)drop; }
    // `sourceName` says what granted the drop ("store", "unit_drop"); `sourceKey` is the granting
    // item's key, or none.
    virtual void OpenDrop(const Drop& drop, DropSourceType sourceType, const std::string& sourceName,
                          const std::optional<std::string>& sourceKey) = 0;
};

}  // namespace Velloran::DropSystem

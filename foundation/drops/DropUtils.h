#pragma once
// Stateless helpers over drops.

#include <vector>

#include "foundation/drops/Drop.h"

namespace Velloran::DropSystem {

class DropUtils {
public:
    // The leaves of `drop`, depth first in array order: a drop that is not a loot box is its own
    // leaf; a loot box is never part of the result (an empty one contributes nothing).
    static std::vector<Drop> GetAllDrops(const Drop& drop);
    // One drop stays itself; any other number (none too) becomes the loot box ("list", "list").
    // The list form copies the drops, the array form keeps the given array.
    static Drop Combine(const std::vector<Drop>& drops);
    static Drop Combine(const DropArray& drops);
};

}  // namespace Velloran::DropSystem

#pragma once
// Builds the lookup filter of a table's rows in a world (see LookupFilter.h).

#include "foundation/ecs/LookupFilter.h"

namespace Skerrow {

struct LookupExtensions {
    // A new lookup filter over the world's entities that carry LookupComponent<T>.
    template <class T>
    static LookupFilter<T> FilterLookup(hm::ecs::World& world) {
        return LookupFilter<T>(world.With<LookupComponent<T>>().Build());
    }
};

}  // namespace Skerrow

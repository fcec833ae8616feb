#pragma once
// Publishing an initializer's key-to-entity dictionary, so that lookup filters
// (foundation/ecs/LookupFilter.h) find rows by key.

#include <memory>
#include <utility>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace Skerrow {

struct TabrelTableExtensions {
    // One new entity in the initializer's world carrying LookupComponent<T> with `keyToEntity`.
    // The lookup filters see it after the world's next filter refresh.
    template <typename T>
    static void CreateLookup(hm::ecs::Initializer& initializer,
                             std::shared_ptr<const KeyToEntityDictionary> keyToEntity) {
        initializer.World().CreateEntity().Set(LookupComponent<T>{std::move(keyToEntity)});
    }
};

}  // namespace Skerrow

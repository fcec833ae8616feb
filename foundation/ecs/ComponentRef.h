#pragma once
// A handle to one entity's TComponent, for reading or changing a table row's component in place
// (LookupFilter::GetDataRef). Value() looks the component up at each call.

#include "platform/ecs/World.h"

namespace Skerrow {

template <class TComponent>
struct ComponentRef {
    hm::ecs::Entity entity;

    // Holds an entity.
    bool IsValid() const { return !entity.IsNull(); }
    // Throws InvalidOperationException when the entity is gone or lacks the component.
    TComponent& Value() const { return entity.Get<TComponent>(); }
};

}  // namespace Skerrow

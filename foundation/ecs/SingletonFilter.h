#pragma once
// A filter expected to hold one entity: the camera, the graveyard's spawn points, the tuning row.
//
//   SingletonFilter<> camera = SkerrowExtensions::Singleton(cameraFilter);   // untyped
//   SingletonFilter<CameraComponent> cameras = SkerrowExtensions::FilterSingleton<CameraComponent>(world);
//   CameraComponent& camera = cameras.Instance();          // sure there is one
//   CameraComponent copy;
//   if (cameras.TryGetValue(copy)) { ... }                 // exactly one, or false
//
// Every access reads the filter anew, so it follows the world (after its refresh). IsValid,
// TryGetEntity and TryGetValue demand exactly one entity; Entity and Instance take the first of
// several (the first live entity of the filter's first non-empty archetype). Instance with no
// entity throws InvalidOperationException "Failed to get singleton: no entity found".

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"

namespace Skerrow {

template <class TComponent = void>
class SingletonFilter;

inline constexpr const char* kNoSingletonMessage = "Failed to get singleton: no entity found";

// The untyped singleton view (written SingletonFilter<>).
template <>
class SingletonFilter<void> {
public:
    explicit SingletonFilter(hm::ecs::Filter& filter) : filter(&filter) {}

    // Exactly one entity.
    bool IsValid() const {
        auto it = filter->begin();
        return it != filter->end() && ++it == filter->end();
    }
    // The first entity, or a null entity when there is none.
    hm::ecs::Entity Entity() const { return filter->First(); }
    // Exactly one entity: it and true; otherwise a null entity and false.
    bool TryGetEntity(hm::ecs::Entity& entity) const {
        entity = IsValid() ? filter->First() : hm::ecs::Entity();
        return !entity.IsNull();
    }

protected:
    hm::ecs::Entity RequireEntity() const {
        hm::ecs::Entity entity = filter->First();
        if (entity.IsNull()) throw hm::core::InvalidOperationException(kNoSingletonMessage);
        return entity;
    }

    hm::ecs::Filter* filter;
};

template <class TComponent>
class SingletonFilter : public SingletonFilter<void> {
public:
    using SingletonFilter<void>::SingletonFilter;

    // The component of the first entity; throws when there is none.
    TComponent& Instance() const { return RequireEntity().template Get<TComponent>(); }
    // Exactly one entity: a copy of its component and true; otherwise the default value and false.
    bool TryGetValue(TComponent& value) const {
        if (!IsValid()) {
            value = TComponent{};
            return false;
        }
        value = Instance();
        return true;
    }
};

}  // namespace Skerrow

#pragma once
// A reference to an entity of a world: the world and the entity's id. Cheap to copy, safe to keep
// in components and across frames: once the entity is destroyed the reference is dead
// (`IsAlive()` false) and stays dead even after its slot is reused. A default-constructed
// reference is null.
//
// The component operations forward to the world; include World.h to use them:
//   e.Add<T>(args...)  adds T; throws InvalidOperationException when T is present already
//   e.Set(value)       adds or overwrites
//   e.Get<T>()         the component by reference; throws when absent
//   e.Has<T>()         presence now (not deferred)
//   e.Remove<T>()      removes; removing an absent component, or from a dead entity, does nothing
// References returned by Get stay valid until the world's next filter refresh, whatever happens to
// the component or the entity meanwhile; do not keep them longer.

#include <functional>

#include "platform/ecs/EntityID.h"

namespace hm::ecs {

class World;

class Entity {
public:
    Entity() = default;
    Entity(World* world, EntityID id) : world_(world), id_(id) {}

    World* GetWorld() const { return world_; }
    EntityID ID() const { return id_; }
    bool IsNull() const { return world_ == nullptr; }
    bool IsAlive() const;
    // Destroyed entities are disposed; so are null references.
    bool IsDisposed() const { return !IsAlive(); }

    template <class T, class... Args>
    T& Add(Args&&... args) const;
    template <class T>
    T& Set(T value) const;
    template <class T>
    T& Get() const;
    template <class T>
    T* TryGet() const;
    template <class T>
    bool Has() const;
    template <class T>
    void Remove() const;
    // Destroys the entity at once (see World::DestroyEntity).
    void Destroy() const;

    friend bool operator==(const Entity& a, const Entity& b) { return a.world_ == b.world_ && a.id_ == b.id_; }

private:
    [[noreturn]] static void ThrowNull();

    World* world_ = nullptr;
    EntityID id_{};
};

}  // namespace hm::ecs

template <>
struct std::hash<hm::ecs::Entity> {
    size_t operator()(const hm::ecs::Entity& e) const noexcept { return std::hash<hm::ecs::EntityID>{}(e.ID()); }
};


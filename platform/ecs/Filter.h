#pragma once
// A filter: the entities of one world that have every "with" component and none of the "without"
// ones. Filters are built once (usually in a system's OnAwake) and cached by the world: asking
// twice for the same conditions gives the same filter.
//
//   ecs::Filter& moving = world.With<Position, Velocity>().Without<Frozen>().Build();
//   ecs::Filter& idle = moving.With<Idle>().Build();          // narrows an existing filter
//   for (ecs::Entity e : moving) { e.Get<Position>().x += ...; }
//   moving.ForEach<Position, Velocity>([dt](Position& p, Velocity& v) { p.x += v.x * dt; });
//
// Membership is what it was at the world's last refresh (before the first system and after each
// system, or an explicit World::Refresh): adding or removing components inside a system changes
// what the next system sees, never what the current iteration visits. Entities destroyed since
// the refresh are skipped at once. Iteration is deterministic: archetype by archetype in the order
// the world created them, and inside one in the order entities joined it, which leaving entities
// do not disturb. Changing components of any entity, creating and destroying entities while
// iterating are safe; a World::Refresh inside an iteration is not.

#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"

namespace hm::ecs {

class Filter;
class World;

// Conditions being collected for a filter; Build() returns the world's cached filter.
class FilterBuilder {
public:
    FilterBuilder(World* world, std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without);

    template <class... Ts>
    FilterBuilder With() && {
        (AddWith(ComponentId<Ts>()), ...);
        return std::move(*this);
    }
    template <class... Ts>
    FilterBuilder Without() && {
        (AddWithout(ComponentId<Ts>()), ...);
        return std::move(*this);
    }
    Filter& Build() &&;

private:
    void AddWith(ComponentTypeId type);
    void AddWithout(ComponentTypeId type);

    World* world_;
    std::vector<ComponentTypeId> with_;
    std::vector<ComponentTypeId> without_;
};

class Filter {
public:
    class Iterator {
    public:
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Filter* filter, size_t archetype, size_t row)
            : filter_(filter), archetype_(archetype), row_(row) {
            SkipDead();
        }
        Entity operator*() const { return Entity(filter_->world_, filter_->archetypes_[archetype_]->IdAt(row_)); }
        Iterator& operator++() {
            ++row_;
            SkipDead();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.archetype_ == b.archetype_ && a.row_ == b.row_;
        }

    private:
        void SkipDead() {
            const auto& archetypes = filter_->archetypes_;
            while (archetype_ < archetypes.size()) {
                const detail::Archetype* archetype = archetypes[archetype_];
                if (row_ < archetype->RowCount()) {
                    if (!archetype->IdAt(row_).IsInvalid()) return;
                    ++row_;
                } else {
                    ++archetype_;
                    row_ = 0;
                }
            }
            row_ = 0;
        }

        const Filter* filter_ = nullptr;
        size_t archetype_ = 0;
        size_t row_ = 0;
    };

    Filter(World* world, std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without);
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    World& GetWorld() const { return *world_; }
    Iterator begin() const { return Iterator(this, 0, 0); }
    Iterator end() const { return Iterator(this, archetypes_.size(), 0); }

    bool IsEmpty() const;
    // Live members; walks the archetypes.
    size_t Count() const;
    // The first entity: the first live row of the first non-empty archetype; null when empty.
    Entity First() const;

    // Narrowing: a builder holding this filter's conditions plus the new ones.
    template <class... Ts>
    FilterBuilder With() const {
        return FilterBuilder(world_, with_, without_).With<Ts...>();
    }
    template <class... Ts>
    FilterBuilder Without() const {
        return FilterBuilder(world_, with_, without_).Without<Ts...>();
    }

    // Calls fn(Ts&...) or fn(Entity, Ts&...) for every member; each T must be a "with" type of
    // this filter (InvalidOperationException otherwise). The fastest way through many entities.
    template <class... Ts, class F>
    void ForEach(F&& fn) const;

    const std::vector<ComponentTypeId>& WithTypes() const { return with_; }
    const std::vector<ComponentTypeId>& WithoutTypes() const { return without_; }
    bool Matches(const detail::Archetype& archetype) const;

private:
    friend class World;
    void AddArchetype(detail::Archetype* archetype) { archetypes_.push_back(archetype); }
    void RequireWith(ComponentTypeId type) const;

    template <class T>
    T* ColumnBase(detail::Archetype& archetype) const {
        if constexpr (kIsTag<T>) {
            return nullptr;
        } else {
            return std::launder(reinterpret_cast<T*>(
                archetype.ColumnAt(archetype.ColumnOf(ComponentId<T>())).Data()));
        }
    }
    template <class T>
    static T& ValueAt(T* base, size_t row) {
        if constexpr (kIsTag<T>) {
            static T tag;
            return tag;
        } else {
            return base[row];
        }
    }

    World* world_;
    std::vector<ComponentTypeId> with_;
    std::vector<ComponentTypeId> without_;
    std::vector<detail::Archetype*> archetypes_;  // ascending creation order
};

template <class... Ts, class F>
void Filter::ForEach(F&& fn) const {
    (RequireWith(ComponentId<Ts>()), ...);
    for (detail::Archetype* archetype : archetypes_) {
        const size_t rows = archetype->RowCount();
        if (rows == archetype->DeadCount()) continue;
        std::tuple<Ts*...> bases{ColumnBase<Ts>(*archetype)...};
        const EntityID* ids = archetype->Ids();
        for (size_t row = 0; row < rows; ++row) {
            // Rows die only when fn destroys entities; the common case has none and no branch.
            if (archetype->DeadCount() != 0 && ids[row].IsInvalid()) continue;
            if constexpr (std::is_invocable_v<F&, Entity, Ts&...>) {
                fn(Entity(world_, ids[row]), ValueAt<Ts>(std::get<Ts*>(bases), row)...);
            } else {
                fn(ValueAt<Ts>(std::get<Ts*>(bases), row)...);
            }
        }
    }
}

}  // namespace hm::ecs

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
// the refresh are skipped at once. Iteration is deterministic. A filter with a tag (an empty
// component) or a beside type (ComponentType.h) among its "with" types visits its members by
// entity index. Any other filter goes
// archetype by archetype in the order the world created them, and inside one in the order entities
// joined it, which leaving entities do not disturb; tags are no part of an archetype, so adding
// or removing one never changes that order. Changing components of any entity, creating and
// destroying entities while iterating are safe; a World::Refresh inside an iteration is not.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/BesideValues.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/TagColumn.h"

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
        // At `position` (an archetype of the filter, or an entity index for a filter by index).
        Iterator(const Filter* filter, size_t position, size_t row, const detail::TagColumn* driver)
            : filter_(filter), driver_(driver), position_(position), row_(row) {
            Settle();
        }
        Entity operator*() const { return Entity(filter_->world_, at_->IdAt(atRow_)); }
        Iterator& operator++() {
            if (driver_) {
                ++position_;
            } else {
                ++row_;
            }
            Settle();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.position_ == b.position_ && a.row_ == b.row_;
        }

    private:
        // Moves to the first member at or after the position.
        void Settle();

        const Filter* filter_ = nullptr;
        const detail::TagColumn* driver_ = nullptr;  // by index: the rarest "with" tag's members
        size_t position_ = 0;
        size_t row_ = 0;
        const detail::Archetype* at_ = nullptr;
        size_t atRow_ = 0;
    };

    Filter(World* world, std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without);
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    World& GetWorld() const { return *world_; }
    Iterator begin() const;
    Iterator end() const;

    bool IsEmpty() const;
    // Live members; walks the archetypes (the members, when a tag is among the conditions).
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
    static constexpr size_t kEnd = SIZE_MAX;

    void AddArchetype(detail::Archetype* archetype);
    void RequireWith(ComponentTypeId type) const;
    bool Covers(const detail::Archetype& archetype) const {
        return archetype.Order() < covered_.size() && covered_[archetype.Order()] != 0;
    }
    // The tag conditions, as the last refresh left the entity at `index`.
    bool Admits(uint32_t index) const {
        for (const detail::TagColumn* tag : tagWith_) {
            if (!tag->Seen(index)) return false;
        }
        for (const detail::TagColumn* tag : tagWithout_) {
            if (tag->Seen(index)) return false;
        }
        return true;
    }
    // A filter by index: the "with" tag with the fewest members, or null when one has none.
    const detail::TagColumn* Driver() const;
    template <class... Ts, class F>
    void ForEachByIndex(F&& fn) const;

    // Where a "with" type's values are: the archetype's column, or the world's beside values.
    template <class T>
    using ColumnPtr = std::conditional_t<kIsBeside<T>, detail::BesideValues<T>*, T*>;

    template <class T>
    ColumnPtr<T> ColumnBase(detail::Archetype& archetype) const;
    template <class T>
    static T& ValueAt(ColumnPtr<T> base, size_t row, uint32_t index) {
        if constexpr (kIsTag<T>) {
            static T tag;
            return tag;
        } else if constexpr (kIsBeside<T>) {
            return base->At(index);
        } else {
            return base[row];
        }
    }

    World* world_;
    std::vector<ComponentTypeId> with_;
    std::vector<ComponentTypeId> without_;
    std::vector<ComponentTypeId> archetypeWith_;  // the conditions an archetype answers: no tags
    std::vector<ComponentTypeId> archetypeWithout_;
    std::vector<const detail::TagColumn*> tagWith_;
    std::vector<const detail::TagColumn*> tagWithout_;
    std::vector<detail::Archetype*> archetypes_;  // ascending creation order
    std::vector<uint8_t> covered_;                // by archetype order: one of archetypes_
};

// Filter::ForEach reads the world's entity table: defined in World.h, included here.

}  // namespace hm::ecs

#include "platform/ecs/World.h"

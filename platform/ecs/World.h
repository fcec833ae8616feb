#pragma once
// A world: entities, their components, the filters over them and the systems groups that run on
// them. The default world exists from start-up (World::Default()); scene installers add their
// groups to it. Every world also holds the framework's own events group under order key 99999,
// which runs after every other group of the world (EventsGroup()).
//
// Entities and components
//   Entity e = world.CreateEntity();
//   e.Add<Health>(100.0f); e.Set(Position{1, 2}); e.Get<Position>().x = 3; e.Remove<Frozen>();
//   e.Destroy();  // at once: its id stops resolving, its slot is reused under a new generation
// Component changes take effect at once for Has/Get/Set; only filter membership waits for the
// next refresh (see Filter.h). References returned by Get stay valid until that refresh.
// Tags (empty components: states, markers) are a bit per entity beside the archetypes, so a unit
// changing state moves no storage and allocates nothing; components that declare
// kBesideArchetypes (ComponentType.h) are kept the same way, with their values by entity index.
//
// Job results: rows written by worker jobs carry the entity's EntityID and are copied back with
// TryGet<T>(id), which returns null when the entity has gone or lost the component, so a late
// write-back can never land on another entity.
//
// Main thread only. Frame phases are driven by the Runner (Runner.h), or directly by tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/BesideValues.h"
#include "platform/ecs/ComponentPool.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityID.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/TagColumn.h"

namespace hm::ecs {

class World {
public:
    static constexpr int kEventsGroupOrder = 99999;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The framework's default world, created on first use.
    static World& Default();
    // Tests: disposes the default world; the next Default() creates a fresh one.
    static void ResetDefault();

    // ---- Entities ----
    Entity CreateEntity();
    // Destroys at once: components gone, id dead. Destroying a dead entity does nothing.
    void DestroyEntity(EntityID id);
    // Live: the slot holds an entity whose generation equals the id's.
    bool IsAlive(EntityID id) const;
    // The entity of a live id; false (and a null entity) otherwise.
    bool TryGetEntity(EntityID id, Entity& entity);
    // Live entities.
    size_t EntityCount() const { return liveCount_; }

    // ---- Components (see Entity.h for the same operations on an entity) ----
    template <class T, class... Args>
    T& Add(EntityID id, Args&&... args);
    template <class T>
    T& Set(EntityID id, T value);
    template <class T>
    T& Get(EntityID id);
    // Null when the entity is dead or lacks T.
    template <class T>
    T* TryGet(EntityID id);
    template <class T>
    bool Has(EntityID id) const {
        if constexpr (kIsTag<T> || kIsBeside<T>) {
            return HasTag(id, ComponentId<T>());
        } else {
            return HasComponent(id, ComponentId<T>());
        }
    }
    template <class T>
    void Remove(EntityID id) {
        if constexpr (kIsTag<T> || kIsBeside<T>) {
            RemoveTag(id, ComponentId<T>());
        } else {
            RemoveComponent(id, ComponentId<T>());
        }
    }

    // ---- Filters ----
    template <class... Ts>
    FilterBuilder With() {
        return FilterBuilder(this, {}, {}).With<Ts...>();
    }
    template <class... Ts>
    FilterBuilder Without() {
        return FilterBuilder(this, {}, {}).Without<Ts...>();
    }
    // Brings every filter's membership up to date. The groups call it before the first system
    // and after each; systems may call it too, but never while iterating a filter.
    void Refresh();

    // ---- Systems ----
    // A new group under `order`; groups with equal keys run in the order added.
    SystemsGroup& AddSystemsGroup(int order);
    // Disposes the group's items and deletes it (after the current phase, when called inside one).
    void RemoveSystemsGroup(SystemsGroup& group);
    SystemsGroup& EventsGroup() { return *eventsGroup_; }
    // The live groups in the order they run (for debugging tools).
    std::vector<const SystemsGroup*> SystemsGroups() const;
    // Runs `hook` for every live world now and for every world constructed later (after its
    // events group exists), so the layers above can put their frame-end systems into it.
    static void AddCreationHook(std::function<void(World&)> hook);
    static void ClearCreationHooks();

    void Update(float deltaTime);
    void FixedUpdate(float deltaTime);
    void LateUpdate(float deltaTime);

    // Internal (Filter, FilterBuilder).
    Filter& FindOrCreateFilter(std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without);
    detail::TagColumn& TagColumnFor(ComponentTypeId type);
    template <class T>
    detail::BesideValues<T>& BesideValuesFor() {
        const ComponentTypeId type = ComponentId<T>();
        if (type >= besides_.size()) besides_.resize(type + 1);
        if (!besides_[type]) besides_[type] = std::make_unique<detail::BesideValues<T>>();
        return static_cast<detail::BesideValues<T>&>(*besides_[type]);
    }
    // Storage blocks that emptied archetypes gave back, waiting for reuse.
    size_t StoredBlocks() const { return blocks_.Stored(); }
    // Where the entity at `index` stood at the last refresh; null for a free slot or an entity
    // created since.
    const detail::Archetype* PlacedArchetype(uint32_t index, uint32_t& row) const {
        if (index >= records_.size()) return nullptr;
        const Record& record = records_[index];
        if (record.unique == 0 || record.archetype == kNoArchetype) return nullptr;
        row = record.row;
        return archetypes_[record.archetype].get();
    }
    detail::Archetype* PlacedArchetype(uint32_t index, uint32_t& row) {
        return const_cast<detail::Archetype*>(std::as_const(*this).PlacedArchetype(index, row));
    }

private:
    static constexpr int32_t kRemoved = -1;  // pending entry: the committed value is removed

    static constexpr uint32_t kNoArchetype = UINT32_MAX;

    // 16 bytes per slot: at a million entities the table's size is what entity work costs.
    struct Record {
        int32_t unique = 0;                 // 0: free slot
        int32_t pending = -1;               // first pending entry
        uint32_t archetype = kNoArchetype;  // where the entity stood at the last refresh
        uint32_t row : 31 = 0;
        uint32_t dirty : 1 = 0;
    };
    struct PendingEntry {
        ComponentTypeId type = 0;
        int32_t slot = kRemoved;  // pool slot of an added value, or kRemoved
        int32_t next = -1;
    };
    struct Slot {
        ComponentTypeId type;
        int32_t slot;
    };
    struct TagChange {
        detail::TagColumn* column;
        uint32_t index;
    };
    struct Group {
        int order;
        std::unique_ptr<SystemsGroup> group;
        bool removed = false;
    };

    template <class Phase>
    void RunGroups(Phase&& phase);

    Record* LiveRecord(EntityID id) {
        // A negative index wraps to a huge one and fails the bound too.
        if (static_cast<size_t>(static_cast<uint32_t>(id.index)) >= records_.size()) return nullptr;
        Record& record = records_[static_cast<size_t>(id.index)];
        return record.unique != 0 && record.unique == id.unique ? &record : nullptr;
    }
    const Record* LiveRecord(EntityID id) const { return const_cast<World*>(this)->LiveRecord(id); }
    detail::Archetype* ArchetypeOf(const Record& record) const {
        return record.archetype == kNoArchetype ? nullptr : archetypes_[record.archetype].get();
    }
    // The committed value of a live entity with nothing pending, or null: the common case, inline.
    template <class T>
    T* FastFind(EntityID id) {
        Record* record = LiveRecord(id);
        if (!record || record->pending >= 0 || record->archetype == kNoArchetype) return nullptr;
        detail::Archetype& archetype = *archetypes_[record->archetype];
        int column = archetype.ColumnOf(ComponentId<T>());
        if (column < 0) return nullptr;
        return std::launder(reinterpret_cast<T*>(archetype.ColumnAt(column).Data())) + record->row;
    }
    int32_t FindEntry(const Record& record, ComponentTypeId type) const {
        for (int32_t e = record.pending; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
            if (entries_[static_cast<size_t>(e)].type == type) return e;
        }
        return -1;
    }
    bool HasIn(const Record& record, ComponentTypeId type) const {
        if (record.pending >= 0) {
            int32_t entry = FindEntry(record, type);
            if (entry >= 0) return entries_[static_cast<size_t>(entry)].slot != kRemoved;
        }
        const detail::Archetype* archetype = ArchetypeOf(record);
        return archetype && archetype->Contains(type);
    }
    detail::ComponentPool& Pool(ComponentTypeId type) {
        if (type < pools_.size() && pools_[type]) [[likely]] return *pools_[type];
        return CreatePool(type);
    }
    Record& RequireLive(EntityID id);
    void MarkDirty(Record& record, EntityID id) {
        if (record.dirty) return;
        record.dirty = 1;
        dirty_.push_back(id);
    }
    bool HasComponent(EntityID id, ComponentTypeId type) const {
        const Record* record = LiveRecord(id);
        return record && HasIn(*record, type);
    }
    void* FindComponent(EntityID id, ComponentTypeId type);
    void* RequireComponent(EntityID id, ComponentTypeId type);
    // Checks that `id` is live and lacks `type`; throws otherwise.
    void RequireAbsent(EntityID id, ComponentTypeId type) {
        const Record* record = LiveRecord(id);
        if (!record) ThrowDead(id);
        if (HasIn(*record, type)) ThrowPresent(id, type);
    }
    bool HasTag(EntityID id, ComponentTypeId type) const {
        const Record* record = LiveRecord(id);
        return record && type < tagColumns_.size() && tagColumns_[type] &&
               tagColumns_[type]->Has(static_cast<uint32_t>(id.index));
    }
    void AddTag(EntityID id, ComponentTypeId type);
    void RemoveTag(EntityID id, ComponentTypeId type);
    void CommitAdd(EntityID id, ComponentTypeId type, int32_t slot);
    void RemoveComponent(EntityID id, ComponentTypeId type);
    detail::ComponentPool& CreatePool(ComponentTypeId type);
    void FreeEntries(Record& record);
    void Place(EntityID id, Record& record);
    // The archetype with `type` added (removed); cached transitions inline, new ones made once.
    detail::Archetype* WithType(detail::Archetype* from, ComponentTypeId type) {
        if (detail::Archetype* cached = from->AddEdge(type)) [[likely]] return cached;
        return from->Contains(type) ? from : NewEdge(from, type, true);
    }
    detail::Archetype* WithoutType(detail::Archetype* from, ComponentTypeId type) {
        if (detail::Archetype* cached = from->RemoveEdge(type)) [[likely]] return cached;
        return from->Contains(type) ? NewEdge(from, type, false) : from;
    }
    detail::Archetype* NewEdge(detail::Archetype* from, ComponentTypeId type, bool add);
    detail::Archetype* FindOrCreateArchetype(std::vector<ComponentTypeId> types);
    void ApplyGroupChanges();
    [[noreturn]] static void ThrowDead(EntityID id);
    [[noreturn]] static void ThrowAbsent(EntityID id, ComponentTypeId type);
    [[noreturn]] static void ThrowPresent(EntityID id, ComponentTypeId type);

    template <class T>
    static T& TagInstance() {
        static T tag;
        return tag;
    }

    std::vector<Record> records_;
    std::vector<int32_t> freeIndices_;
    uint32_t nextUnique_ = 1;
    size_t liveCount_ = 0;

    detail::BlockStore blocks_;  // the archetypes' storage; outlives them
    std::vector<std::unique_ptr<detail::Archetype>> archetypes_;  // creation order
    std::map<std::vector<ComponentTypeId>, detail::Archetype*> archetypeByTypes_;
    detail::Archetype* emptyArchetype_ = nullptr;  // index 0
    std::map<std::pair<std::vector<ComponentTypeId>, std::vector<ComponentTypeId>>, std::unique_ptr<Filter>> filters_;

    std::vector<std::unique_ptr<detail::ComponentPool>> pools_;  // by type id
    std::vector<PendingEntry> entries_;
    std::vector<int32_t> freeEntries_;
    std::vector<EntityID> dirty_;
    std::vector<Slot> deferredReleases_;  // pool values to destroy at the next refresh
    std::vector<detail::Archetype*> compaction_;

    std::vector<std::unique_ptr<detail::TagColumn>> tagColumns_;  // by type id
    std::vector<detail::TagColumn*> tagList_;                      // the columns made, in order
    std::vector<TagChange> tagChanges_;                            // to commit at the refresh
    std::vector<std::unique_ptr<detail::BesideValuesBase>> besides_;  // by type id

    std::vector<Group> groups_;  // ascending order, stable
    std::vector<Group> addedGroups_;
    SystemsGroup* eventsGroup_ = nullptr;
    int runningPhases_ = 0;
};

// ---- World templates ----

template <class T, class... Args>
T& World::Add(EntityID id, Args&&... args) {
    const ComponentTypeId type = ComponentId<T>();
    if constexpr (kIsTag<T>) {
        AddTag(id, type);
        return TagInstance<T>();
    } else if constexpr (kIsBeside<T>) {
        T& value = BesideValuesFor<T>().At(static_cast<uint32_t>(id.index));
        T made(std::forward<Args>(args)...);  // before the membership: a throwing constructor adds nothing
        AddTag(id, type);
        value = std::move(made);
        return value;
    } else {
        RequireAbsent(id, type);
        detail::ComponentPool& pool = Pool(type);
        const int32_t slot = pool.Allocate();
        T* value;
        try {
            value = ::new (pool.At(slot)) T(std::forward<Args>(args)...);
        } catch (...) {
            pool.Forget(slot);  // nothing was constructed
            throw;
        }
        CommitAdd(id, type, slot);
        return *value;
    }
}

template <class T>
T& World::Set(EntityID id, T value) {
    if (T* existing = TryGet<T>(id)) {
        if constexpr (std::is_move_assignable_v<T>) {
            *existing = std::move(value);
        } else {
            existing->~T();
            ::new (existing) T(std::move(value));
        }
        return *existing;
    }
    return Add<T>(id, std::move(value));
}

template <class T>
T& World::Get(EntityID id) {
    const ComponentTypeId type = ComponentId<T>();
    if constexpr (kIsTag<T>) {
        RequireLive(id);
        if (!HasTag(id, type)) ThrowAbsent(id, type);
        return TagInstance<T>();
    } else if constexpr (kIsBeside<T>) {
        RequireLive(id);
        if (!HasTag(id, type)) ThrowAbsent(id, type);
        return BesideValuesFor<T>().At(static_cast<uint32_t>(id.index));
    } else {
        if (T* value = FastFind<T>(id)) return *value;
        return *std::launder(static_cast<T*>(RequireComponent(id, type)));
    }
}

template <class T>
T* World::TryGet(EntityID id) {
    const ComponentTypeId type = ComponentId<T>();
    if constexpr (kIsTag<T>) {
        return HasTag(id, type) ? &TagInstance<T>() : nullptr;
    } else if constexpr (kIsBeside<T>) {
        return HasTag(id, type) ? &BesideValuesFor<T>().At(static_cast<uint32_t>(id.index)) : nullptr;
    } else {
        if (T* value = FastFind<T>(id)) return value;
        return std::launder(static_cast<T*>(FindComponent(id, type)));
    }
}

// ---- Filter templates ----

template <class T>
Filter::ColumnPtr<T> Filter::ColumnBase(detail::Archetype& archetype) const {
    if constexpr (kIsTag<T>) {
        return nullptr;
    } else if constexpr (kIsBeside<T>) {
        return &world_->BesideValuesFor<T>();
    } else {
        return std::launder(reinterpret_cast<T*>(archetype.ColumnAt(archetype.ColumnOf(ComponentId<T>())).Data()));
    }
}

template <class... Ts, class F>
void Filter::ForEach(F&& fn) const {
    (RequireWith(ComponentId<Ts>()), ...);
    if (!tagWith_.empty()) {
        ForEachByIndex<Ts...>(std::forward<F>(fn));
        return;
    }
    const bool tagged = !tagWithout_.empty();
    for (detail::Archetype* archetype : archetypes_) {
        const size_t rows = archetype->RowCount();
        if (rows == archetype->DeadCount()) continue;
        std::tuple<ColumnPtr<Ts>...> bases{ColumnBase<Ts>(*archetype)...};
        const EntityID* ids = archetype->Ids();
        for (size_t row = 0; row < rows; ++row) {
            // Rows die only when fn destroys entities; the common case has none and no branch.
            if (archetype->DeadCount() != 0 && ids[row].IsInvalid()) continue;
            if (tagged && !Admits(static_cast<uint32_t>(ids[row].index))) continue;
            const auto index = static_cast<uint32_t>(ids[row].index);
            if constexpr (std::is_invocable_v<F&, Entity, Ts&...>) {
                fn(Entity(world_, ids[row]), ValueAt<Ts>(std::get<ColumnPtr<Ts>>(bases), row, index)...);
            } else {
                fn(ValueAt<Ts>(std::get<ColumnPtr<Ts>>(bases), row, index)...);
            }
        }
    }
}

template <class... Ts, class F>
void Filter::ForEachByIndex(F&& fn) const {
    const detail::TagColumn* driver = Driver();
    if (!driver) return;
    detail::Archetype* last = nullptr;
    std::tuple<ColumnPtr<Ts>...> bases{};
    for (uint32_t index = driver->NextSeen(0); index != detail::TagColumn::kNone; index = driver->NextSeen(index + 1)) {
        uint32_t row = 0;
        detail::Archetype* archetype = world_->PlacedArchetype(index, row);
        if (!archetype || !Covers(*archetype) || !Admits(index)) continue;
        if (archetype != last) {
            bases = std::tuple<ColumnPtr<Ts>...>{ColumnBase<Ts>(*archetype)...};
            last = archetype;
        }
        if constexpr (std::is_invocable_v<F&, Entity, Ts&...>) {
            fn(Entity(world_, archetype->IdAt(row)), ValueAt<Ts>(std::get<ColumnPtr<Ts>>(bases), row, index)...);
        } else {
            fn(ValueAt<Ts>(std::get<ColumnPtr<Ts>>(bases), row, index)...);
        }
    }
}

// ---- Entity templates ----

template <class T, class... Args>
T& Entity::Add(Args&&... args) const {
    if (!world_) ThrowNull();
    return world_->Add<T>(id_, std::forward<Args>(args)...);
}

template <class T>
T& Entity::Set(T value) const {
    if (!world_) ThrowNull();
    return world_->Set<T>(id_, std::move(value));
}

template <class T>
T& Entity::Get() const {
    if (!world_) ThrowNull();
    return world_->Get<T>(id_);
}

template <class T>
T* Entity::TryGet() const {
    return world_ ? world_->TryGet<T>(id_) : nullptr;
}

template <class T>
bool Entity::Has() const {
    return world_ && world_->Has<T>(id_);
}

template <class T>
void Entity::Remove() const {
    if (world_) world_->Remove<T>(id_);
}

}  // namespace hm::ecs

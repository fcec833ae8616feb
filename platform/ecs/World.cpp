/*
 * Stores entities as generation-checked slots and moves their component values between archetypes
 * in batches. Between refreshes an added value sits in a pool slot and a removal is a marker, both
 * chained from the entity's record as pending entries, while tag changes go to bit columns.
 * Refresh then places each dirty entity in the archetype of its new type set, commits tags,
 * releases dropped values and compacts. The phase methods refresh once and run the systems groups
 * in key order; groups added or removed meanwhile are applied when the outermost phase ends.
 */
#include "platform/ecs/World.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/ecs/Runner.h"

namespace hm::ecs {
namespace {

// Main thread only, as the world; Place never runs inside itself.
std::vector<ComponentTypeId>& TypesScratch() {
    // Static so that its capacity survives between calls and building a type set rarely allocates.
    static std::vector<ComponentTypeId> types;
    return types;
}

std::unique_ptr<World>& DefaultWorldSlot() {
    static std::unique_ptr<World> world;
    return world;
}

std::string Describe(EntityID id) {
    return "(" + std::to_string(id.index) + ", " + std::to_string(id.unique) + ")";
}

}  // namespace

// ---- Entity ----

bool Entity::IsAlive() const { return world_ && world_->IsAlive(id_); }

// A null reference is ignored here and in Remove, whereas Add, Set and Get throw through
// ThrowNull.
void Entity::Destroy() const {
    if (world_) world_->DestroyEntity(id_);
}

void Entity::ThrowNull() { throw core::InvalidOperationException("[ECS] The entity reference is null"); }

// ---- World: life ----

namespace {
std::vector<std::function<void(World&)>>& CreationHooks() {
    // Built on first call, so a hook can be registered during another file's static
    // initialization.
    static std::vector<std::function<void(World&)>> hooks;
    return hooks;
}
}  // namespace

void World::AddCreationHook(std::function<void(World&)> hook) {
    for (World* world : Runner::Worlds()) hook(*world);
    CreationHooks().push_back(std::move(hook));
}

void World::ClearCreationHooks() { CreationHooks().clear(); }

World::World() {
    // Made before any entity exists, because Place starts from it for an entity that has no
    // archetype yet.
    emptyArchetype_ = FindOrCreateArchetype({});
    eventsGroup_ = &AddSystemsGroup(kEventsGroupOrder);
    Runner::Register(this);
    for (const auto& hook : CreationHooks()) hook(*this);
}

World::~World() {
    Runner::Unregister(this);
    // With the count raised, AddSystemsGroup appends to addedGroups_ and RemoveSystemsGroup only
    // marks, so the loop below can walk groups_ while items dispose.
    ++runningPhases_;  // group changes made while disposing are dropped with the world
    for (Group& group : groups_) group.group->Dispose();
    groups_.clear();
    addedGroups_.clear();
}

World& World::Default() {
    std::unique_ptr<World>& slot = DefaultWorldSlot();
    if (!slot) slot = std::make_unique<World>();
    return *slot;
}

void World::ResetDefault() { DefaultWorldSlot().reset(); }

// ---- Entities ----

Entity World::CreateEntity() {
    int32_t index;
    if (!freeIndices_.empty()) {
        // The list is kept in descending order, so the back is the lowest free index: from {7, 5,
        // 1} the next entity takes 1.
        index = freeIndices_.back();
        freeIndices_.pop_back();
    } else {
        index = static_cast<int32_t>(records_.size());
        records_.emplace_back();
    }
    // One generation counter for the whole world, skipping 0 when it wraps.
    int32_t unique = static_cast<int32_t>(nextUnique_++);
    // 0 marks a free slot in Record, so no live entity may carry it. After 0xFFFFFFFF is handed
    // out as -1, the counter wraps to 0 and is moved on to 1.
    if (nextUnique_ == 0) nextUnique_ = 1;
    Record& record = records_[static_cast<size_t>(index)];
    record = Record{};
    record.unique = unique;
    EntityID id{index, unique};
    // Queued even without components, so that the refresh gives the entity a row in the empty
    // archetype, where filters can find it.
    MarkDirty(record, id);
    ++liveCount_;
    return Entity(this, id);
}

void World::DestroyEntity(EntityID id) {
    Record* record = LiveRecord(id);
    if (!record) return;
    // Must come before the record is reset, since the record holds the head of the pending chain.
    FreeEntries(*record);
    const auto index = static_cast<uint32_t>(id.index);
    // Tag bits belong to the index, not the generation, so a bit left on would pass to the next
    // entity that reuses the slot.
    for (detail::TagColumn* column : tagList_) {
        if (column->Set(index, false)) tagChanges_.push_back(TagChange{column, index});
    }
    detail::Archetype* archetype = ArchetypeOf(*record);
    // The row is only marked dead here, since a filter may be iterating this archetype; compaction
    // waits for the refresh.
    if (archetype && archetype->KillRow(record->row)) compaction_.push_back(archetype);
    *record = Record{};
    // Kept in descending order: the lowest free slot is reused first, so entities made together
    // after others were destroyed take ascending indices, and a filter that visits by index
    // visits them in the order they were made.
    freeIndices_.insert(std::upper_bound(freeIndices_.begin(), freeIndices_.end(), id.index, std::greater<>()),
                        id.index);
    --liveCount_;
}

bool World::IsAlive(EntityID id) const { return LiveRecord(id) != nullptr; }

bool World::TryGetEntity(EntityID id, Entity& entity) {
    if (!IsAlive(id)) {
        entity = Entity();
        return false;
    }
    entity = Entity(this, id);
    return true;
}

// The reference points into records_, so it holds only until CreateEntity grows that vector.
World::Record& World::RequireLive(EntityID id) {
    Record* record = LiveRecord(id);
    if (!record) ThrowDead(id);
    return *record;
}

void World::ThrowDead(EntityID id) {
    throw core::InvalidOperationException("[ECS] Entity " + Describe(id) + " is not alive");
}

void World::ThrowPresent(EntityID id, ComponentTypeId type) {
    throw core::InvalidOperationException("[ECS] Entity " + Describe(id) + " already has component '" +
                                          ShortTypeName(ComponentType(type).name) + "'; use Set to overwrite it");
}

void World::ThrowAbsent(EntityID id, ComponentTypeId type) {
    throw core::InvalidOperationException("[ECS] Entity " + Describe(id) + " has no component '" +
                                          ShortTypeName(ComponentType(type).name) + "'");
}

// ---- Components ----

detail::TagColumn& World::TagColumnFor(ComponentTypeId type) {
    if (type < tagColumns_.size() && tagColumns_[type]) [[likely]] return *tagColumns_[type];
    if (type >= tagColumns_.size()) tagColumns_.resize(type + 1);
    tagColumns_[type] = std::make_unique<detail::TagColumn>();
    // The raw pointer stays valid when tagColumns_ grows, because the vector moves the owning
    // pointers and not the columns. tagChanges_ relies on the same.
    tagList_.push_back(tagColumns_[type].get());
    return *tagColumns_[type];
}

void World::AddTag(EntityID id, ComponentTypeId type) {
    RequireLive(id);
    const auto index = static_cast<uint32_t>(id.index);
    detail::TagColumn& column = TagColumnFor(type);
    // Set returns false when the bit was already on; the throw then leaves nothing queued.
    if (!column.Set(index, true)) ThrowPresent(id, type);
    tagChanges_.push_back(TagChange{&column, index});
}

void World::RemoveTag(EntityID id, ComponentTypeId type) {
    if (!LiveRecord(id) || type >= tagColumns_.size() || !tagColumns_[type]) return;
    const auto index = static_cast<uint32_t>(id.index);
    // Adding and removing a tag between refreshes queues the index twice. That is harmless: Commit
    // copies the current bit, and the second call finds nothing to change.
    if (tagColumns_[type]->Set(index, false)) tagChanges_.push_back(TagChange{tagColumns_[type].get(), index});
}

void* World::FindComponent(EntityID id, ComponentTypeId type) {
    Record* record = LiveRecord(id);
    if (!record) return nullptr;
    // A pending entry overrides the archetype, which still holds the value from the last refresh.
    // An entry marked kRemoved therefore gives null even though the old value is still in its row.
    int32_t entry = FindEntry(*record, type);
    if (entry >= 0) {
        int32_t slot = entries_[static_cast<size_t>(entry)].slot;
        return slot >= 0 ? pools_[type]->At(slot) : nullptr;
    }
    detail::Archetype* archetype = ArchetypeOf(*record);
    if (!archetype) return nullptr;
    int column = archetype->ColumnOf(type);
    return column >= 0 ? archetype->ColumnAt(column).At(record->row) : nullptr;
}

void* World::RequireComponent(EntityID id, ComponentTypeId type) {
    // Checked first so that a dead entity is reported as dead and not as lacking the component.
    RequireLive(id);
    void* value = FindComponent(id, type);
    if (!value) ThrowAbsent(id, type);
    return value;
}

detail::ComponentPool& World::CreatePool(ComponentTypeId type) {
    if (type >= pools_.size()) pools_.resize(type + 1);
    // Each pool is allocated on its own, so the reference Add holds stays good if the component's
    // constructor makes other pools.
    pools_[type] = std::make_unique<detail::ComponentPool>(&ComponentType(type));
    return *pools_[type];
}



// Records a pool slot, or kRemoved when called from RemoveComponent, as the pending state of one
// type. The chain holds at most one entry per type, which lets FindEntry stop at the first match.
// Callers have already ruled out a live value of the type, so no pool slot is overwritten and
// lost.
void World::CommitAdd(EntityID id, ComponentTypeId type, int32_t slot) {
    Record& record = RequireLive(id);
    int32_t entry = FindEntry(record, type);
    if (entry >= 0) {
        // A committed value removed earlier since the refresh: the new one replaces it.
        entries_[static_cast<size_t>(entry)].slot = slot;
    } else {
        if (freeEntries_.empty()) {
            entry = static_cast<int32_t>(entries_.size());
            entries_.emplace_back();
        } else {
            entry = freeEntries_.back();
            freeEntries_.pop_back();
        }
        // New entries go to the head of the chain, whose order does not matter because no type
        // occurs twice.
        entries_[static_cast<size_t>(entry)] = PendingEntry{type, slot, record.pending};
        record.pending = entry;
    }
    MarkDirty(record, id);
}

// The outcome depends on whether the archetype holds the type. If it does, the entry must end as
// kRemoved: remove, add into slot 3, remove again gives kRemoved, then 3, then kRemoved with slot
// 3 queued for release. If it does not, the entry is unlinked and no trace of the addition
// remains.
void World::RemoveComponent(EntityID id, ComponentTypeId type) {
    Record* record = LiveRecord(id);
    if (!record) return;
    const detail::Archetype* archetype = ArchetypeOf(*record);
    const bool committed = archetype && archetype->Contains(type);
    int32_t previous = -1;
    for (int32_t e = record->pending; e >= 0; previous = e, e = entries_[static_cast<size_t>(e)].next) {
        PendingEntry& entry = entries_[static_cast<size_t>(e)];
        if (entry.type != type) continue;
        if (entry.slot == kRemoved) return;
        // Added since the refresh: its value lives on until the refresh, for references held.
        if (entry.slot >= 0) deferredReleases_.push_back(Slot{type, entry.slot});
        if (committed) {
            entry.slot = kRemoved;
        } else {
            (previous >= 0 ? entries_[static_cast<size_t>(previous)].next : record->pending) = entry.next;
            freeEntries_.push_back(e);
        }
        MarkDirty(*record, id);
        return;
    }
    if (!committed) return;
    // First removal of a committed value; the value itself stays in its row until the refresh.
    CommitAdd(id, type, kRemoved);
}

void World::FreeEntries(Record& record) {
    for (int32_t e = record.pending; e >= 0;) {
        PendingEntry& entry = entries_[static_cast<size_t>(e)];
        // Released at the refresh and not here, so references to the value outlive the entity
        // until then.
        if (entry.slot >= 0) deferredReleases_.push_back(Slot{entry.type, entry.slot});
        freeEntries_.push_back(e);
        e = entry.next;
    }
    record.pending = -1;
}

// ---- Refresh ----

void World::Refresh() {
    // The order of the steps matters. Place reads old rows through record.row, so it must finish
    // before compaction renumbers them.
    for (EntityID id : dirty_) {
        Record& record = records_[static_cast<size_t>(id.index)];
        if (record.unique != id.unique || !record.dirty) continue;  // destroyed since, or done
        record.dirty = 0;
        Place(id, record);
    }
    dirty_.clear();
    // Works by index and current bit, so it is also right when the slot has changed hands: if the
    // old entity and its successor both have the tag, nothing flips.
    for (const TagChange& change : tagChanges_) change.column->Commit(change.index);
    tagChanges_.clear();
    // These slots belong to values removed again or to destroyed entities; no pending entry refers
    // to them, and Place releases the ones it moves.
    for (const Slot& slot : deferredReleases_) pools_[slot.type]->Release(slot.slot);
    deferredReleases_.clear();
    for (detail::Archetype* archetype : compaction_) {
        // Surviving rows may move, so the callback writes the row Compact reports back into the
        // entity's record.
        archetype->Compact([this](EntityID id, uint32_t row) { records_[static_cast<size_t>(id.index)].row = row; });
    }
    compaction_.clear();
}

// Works out the destination archetype from the pending chain, then either assigns new values into
// the current row or builds a new row and kills the old one. Both ways end by returning the
// entries to the free list.
void World::Place(EntityID id, Record& record) {
    // The archetype of the entity's types once its pending changes are applied.
    const auto destination = [this, &record](detail::Archetype* from) -> detail::Archetype* {
        // Along the cached edges while there are some.
        int32_t e = record.pending;
        for (; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
            const PendingEntry& entry = entries_[static_cast<size_t>(e)];
            const bool add = entry.slot != kRemoved;
            if (detail::Archetype* cached = add ? from->AddEdge(entry.type) : from->RemoveEdge(entry.type)) {
                from = cached;
                continue;
            }
            // The entry replaces the value of a type that is already there, so the set stays the
            // same and the walk goes on.
            if (from->Contains(entry.type) == add) continue;  // no change of types
            break;
        }
        if (e < 0) return from;
        // The rest as a set of types: stepping through archetypes would make one for every
        // intermediate set, each a new archetype for every filter to walk, and the sets of a battle's
        // units (states, events, markers coming and going together) are many.
        const bool last = entries_[static_cast<size_t>(e)].next < 0;
        // Kept with last for the edge below: when one entry remains, from and the result differ by
        // exactly this type.
        const PendingEntry first = entries_[static_cast<size_t>(e)];
        std::vector<ComponentTypeId>& types = TypesScratch();
        types = from->Types();
        for (; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
            const PendingEntry& entry = entries_[static_cast<size_t>(e)];
            // The set stays sorted and free of duplicates, as archetypeByTypes_ needs for one key
            // per set. From {2, 5, 9}, adding 7 gives {2, 5, 7, 9} and removing 5 gives {2, 7, 9}.
            const auto at = std::lower_bound(types.begin(), types.end(), entry.type);
            const bool present = at != types.end() && *at == entry.type;
            if (entry.slot != kRemoved && !present) types.insert(at, entry.type);
            if (entry.slot == kRemoved && present) types.erase(at);
        }
        auto found = archetypeByTypes_.find(types);
        // Looked up here first because FindOrCreateArchetype takes its vector by value and would
        // copy the set even on a hit.
        detail::Archetype* to = found != archetypeByTypes_.end() ? found->second : FindOrCreateArchetype(types);
        // One change left: that is an edge, as WithType and WithoutType keep them.
        if (last) {
            if (first.slot != kRemoved)
                from->SetAddEdge(first.type, to);
            else
                from->SetRemoveEdge(first.type, to);
        }
        return to;
    };
    detail::Archetype* from = ArchetypeOf(record);
    detail::Archetype* to = destination(from ? from : emptyArchetype_);
    // For a new entity from is null and never equals to, so even one without components gets its
    // first row below.
    if (to == from) {
        // Same set of types: only values removed and added again since the refresh.
        for (int32_t e = record.pending; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
            const PendingEntry& entry = entries_[static_cast<size_t>(e)];
            if (entry.slot < 0) continue;
            detail::ComponentPool& pool = *pools_[entry.type];
            detail::Column& column = from->ColumnAt(from->ColumnOf(entry.type));
            // Assigned, not constructed, because the row still holds the old committed value.
            column.Info().moveAssign(column.At(record.row), pool.At(entry.slot));
            pool.Release(entry.slot);
        }
    } else {
        const uint32_t row = to->AppendRow(id);
        const std::vector<ComponentTypeId>& types = to->Types();
        for (size_t c = 0; c < types.size(); ++c) {
            detail::Column& column = to->ColumnAt(static_cast<int>(c));
            if (column.IsTag()) continue;
            int32_t entry = FindEntry(record, types[c]);
            // A pending value wins over the one in the old row, which may be outdated.
            if (entry >= 0 && entries_[static_cast<size_t>(entry)].slot >= 0) {
                detail::ComponentPool& pool = *pools_[types[c]];
                int32_t slot = entries_[static_cast<size_t>(entry)].slot;
                column.MoveConstruct(row, pool.At(slot));
                pool.Release(slot);
            } else {
                // A type with no pending value can only have come from the old archetype, so from
                // is not null and has this column.
                detail::Column& source = from->ColumnAt(from->ColumnOf(types[c]));
                column.MoveConstruct(row, source.At(record.row));  // the husk goes at compaction
            }
        }
        // Only after the values have been moved out of the old row.
        if (from && from->KillRow(record.row)) compaction_.push_back(from);
        record.archetype = to->Order();
        // The mask fits the row into its 31-bit field, which shares a word with the dirty bit.
        record.row = row & 0x7fffffffu;
    }
    for (int32_t e = record.pending; e >= 0;) {
        freeEntries_.push_back(e);
        e = entries_[static_cast<size_t>(e)].next;
    }
    record.pending = -1;
}

detail::Archetype* World::NewEdge(detail::Archetype* from, ComponentTypeId type, bool add) {
    std::vector<ComponentTypeId> types = from->Types();
    if (add) {
        types.insert(std::upper_bound(types.begin(), types.end(), type), type);
    } else {
        types.erase(std::find(types.begin(), types.end(), type));
    }
    detail::Archetype* to = FindOrCreateArchetype(std::move(types));
    if (add) {
        from->SetAddEdge(type, to);
    } else {
        from->SetRemoveEdge(type, to);
    }
    return to;
}

detail::Archetype* World::FindOrCreateArchetype(std::vector<ComponentTypeId> types) {
    auto found = archetypeByTypes_.find(types);
    if (found != archetypeByTypes_.end()) return found->second;
    // The index given here is the position in archetypes_, which records keep as their archetype
    // number; the list must therefore never be reordered or erased from.
    auto archetype = std::make_unique<detail::Archetype>(static_cast<uint32_t>(archetypes_.size()), types, blocks_);
    detail::Archetype* raw = archetype.get();
    archetypes_.push_back(std::move(archetype));
    archetypeByTypes_.emplace(std::move(types), raw);
    // A new archetype is tested against the existing filters here, and a new filter against the
    // existing archetypes in FindOrCreateFilter, so no pair is missed whichever comes first.
    for (auto& [key, filter] : filters_) {
        if (filter->Matches(*raw)) filter->AddArchetype(raw);
    }
    return raw;
}

Filter& World::FindOrCreateFilter(std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without) {
    // Copied before with and without are moved into the filter.
    auto key = std::make_pair(with, without);
    auto found = filters_.find(key);
    if (found != filters_.end()) return *found->second;
    auto filter = std::make_unique<Filter>(this, std::move(with), std::move(without));
    for (auto& archetype : archetypes_) {
        if (filter->Matches(*archetype)) filter->AddArchetype(archetype.get());
    }
    Filter& result = *filter;
    filters_.emplace(std::move(key), std::move(filter));
    return result;
}

// ---- Systems ----

SystemsGroup& World::AddSystemsGroup(int order) {
    Group group{order, std::make_unique<SystemsGroup>(this, order)};
    // The group is held by pointer, so this reference survives the moves between and within the
    // lists.
    SystemsGroup& result = *group.group;
    // Inserting during a phase would shift groups_ under the index loop in RunGroups, so some
    // group could run twice.
    if (runningPhases_ > 0) {
        addedGroups_.push_back(std::move(group));
    } else {
        // upper_bound places the group after those with an equal key: order 10 added to {0, 10,
        // 10, 99999} lands at index 3.
        auto at = std::upper_bound(groups_.begin(), groups_.end(), order,
                                   [](int key, const Group& g) { return key < g.order; });
        groups_.insert(at, std::move(group));
    }
    return result;
}

void World::RemoveSystemsGroup(SystemsGroup& group) {
    // A group added during the current phase is still in addedGroups_, so both lists are searched.
    for (auto* list : {&groups_, &addedGroups_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].group.get() != &group || (*list)[i].removed) continue;
            (*list)[i].removed = true;
            group.Dispose();  // may add groups: no reference into the list is held
        }
    }
    if (runningPhases_ == 0) ApplyGroupChanges();
}

void World::ApplyGroupChanges() {
    std::erase_if(groups_, [](const Group& g) { return g.removed; });
    for (Group& group : addedGroups_) {
        // Added and removed within the same phase: it never enters groups_ and is deleted by the
        // clear below.
        if (group.removed) continue;
        auto at = std::upper_bound(groups_.begin(), groups_.end(), group.order,
                                   [](int key, const Group& g) { return key < g.order; });
        groups_.insert(at, std::move(group));
    }
    addedGroups_.clear();
}

template <class Phase>
void World::RunGroups(Phase&& phase) {
    // A count and not a flag, because a system may start another phase; only the outermost one may
    // change groups_.
    ++runningPhases_;
    // Makes changes from outside the phases visible to the filters before the first system runs.
    Refresh();
    for (size_t i = 0; i < groups_.size(); ++i) {
        // An earlier group may have removed this one during the same phase.
        if (!groups_[i].removed) phase(*groups_[i].group);
    }
    --runningPhases_;
    if (runningPhases_ == 0) ApplyGroupChanges();
}

std::vector<const SystemsGroup*> World::SystemsGroups() const {
    std::vector<const SystemsGroup*> live;
    // Groups added during a running phase are not listed until it ends.
    for (const Group& group : groups_)
        if (!group.removed) live.push_back(group.group.get());
    return live;
}

void World::Update(float deltaTime) {
    RunGroups([deltaTime](SystemsGroup& group) { group.Update(deltaTime); });
}

void World::FixedUpdate(float deltaTime) {
    RunGroups([deltaTime](SystemsGroup& group) { group.FixedUpdate(deltaTime); });
}

void World::LateUpdate(float deltaTime) {
    RunGroups([deltaTime](SystemsGroup& group) { group.LateUpdate(deltaTime); });
}

}  // namespace hm::ecs

#pragma once
// Internal to the world: the entities that had exactly one set of component types at the last
// filter refresh, with one contiguous column per type. Tags are kept beside (TagColumn.h) and are
// no part of the set. Rows only move at a refresh;
// between refreshes a destroyed or departing entity leaves a dead row (its id set to invalid).
//
// Storage comes from the world's BlockStore: an archetype grows by doubling, and one that a
// refresh leaves empty hands its blocks back, so the next one to grow takes them instead of
// asking the heap. A battle's units pass through many sets of state components; the storage of
// the sets they leave is what the sets they enter grow into.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/EntityID.h"

namespace hm::ecs::detail {

// Blocks of a power-of-two size, kept for reuse once given back. Main thread only, as the world.
class BlockStore {
public:
    static constexpr size_t kAlign = 64;

    BlockStore() = default;
    ~BlockStore();
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;

    // A block of at least `bytes` (more than 0); `granted` is its whole size.
    std::byte* Take(size_t bytes, size_t& granted);
    void Give(std::byte* block, size_t granted);
    // Blocks waiting for reuse.
    size_t Stored() const;

private:
    std::array<std::vector<std::byte*>, 64> free_{};  // by log2 of the size
};

class Column {
public:
    explicit Column(const ComponentTypeInfo* info) : info_(info) {}
    ~Column();
    Column(Column&& other) noexcept;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
    Column& operator=(Column&&) = delete;

    const ComponentTypeInfo& Info() const { return *info_; }
    bool IsTag() const { return info_->size == 0; }
    void* At(size_t row) { return data_ + row * info_->size; }
    std::byte* Data() { return data_; }
    // Grows to hold `rows` values; the first `used` are moved over.
    void Reserve(size_t rows, size_t used, BlockStore& store);
    // Gives the storage back; no value may be left in it.
    void Release(BlockStore& store);
    // Through the type's own move even when trivial: a copy of known size, not a memcpy call.
    void MoveConstruct(size_t row, void* from) {
        if (!IsTag()) info_->moveConstruct(At(row), from);
    }
    void Destroy(size_t row) {
        if (!info_->trivial) info_->destroy(At(row));
    }

private:
    const ComponentTypeInfo* info_;
    std::byte* data_ = nullptr;
    size_t bytes_ = 0;     // of the block
    size_t capacity_ = 0;  // rows
};

class Archetype {
public:
    Archetype(uint32_t order, std::vector<ComponentTypeId> types, BlockStore& store);
    ~Archetype();
    Archetype(const Archetype&) = delete;
    Archetype& operator=(const Archetype&) = delete;

    uint32_t Order() const { return order_; }  // creation order in its world
    const std::vector<ComponentTypeId>& Types() const { return types_; }
    bool Contains(ComponentTypeId type) const { return type < index_.size() && index_[type] >= 0; }
    // Column position of `type`, or -1.
    int ColumnOf(ComponentTypeId type) const { return type < index_.size() ? index_[type] : -1; }
    Column& ColumnAt(int position) { return columns_[static_cast<size_t>(position)]; }

    // Rows, dead ones included.
    size_t RowCount() const { return rows_; }
    size_t LiveCount() const { return rows_ - dead_; }
    size_t DeadCount() const { return dead_; }
    // Rows the storage holds before it must grow.
    size_t Capacity() const { return capacity_; }
    const EntityID* Ids() const { return ids_; }
    EntityID IdAt(size_t row) const { return ids_[row]; }

    // A new row for `id` whose columns the caller must construct.
    uint32_t AppendRow(EntityID id) {
        if (rows_ == capacity_) Grow();
        ids_[rows_] = id;
        return static_cast<uint32_t>(rows_++);
    }
    // Marks the row dead; its values are destroyed by the next Compact. Returns whether the
    // archetype had no dead row before (the caller queues it for compaction once).
    bool KillRow(uint32_t row);
    // Destroys dead rows and closes the gaps, keeping the order of the live ones; `onMoved` is
    // told each live entity's new row. Left empty, the archetype gives its storage back.
    template <class OnMoved>
    void Compact(OnMoved&& onMoved);

    // Transition cache: the archetype with `type` added or removed, or null when not yet known.
    Archetype* AddEdge(ComponentTypeId type) const { return type < addEdges_.size() ? addEdges_[type] : nullptr; }
    Archetype* RemoveEdge(ComponentTypeId type) const {
        return type < removeEdges_.size() ? removeEdges_[type] : nullptr;
    }
    void SetAddEdge(ComponentTypeId type, Archetype* to);
    void SetRemoveEdge(ComponentTypeId type, Archetype* to);

private:
    void Grow();
    void ReleaseStorage();
    void DestroyRow(size_t row);
    void MoveRow(size_t to, size_t from);

    uint32_t order_;
    BlockStore* store_;
    std::vector<ComponentTypeId> types_;  // ascending
    std::vector<int> index_;              // type id -> column position, -1 when absent
    std::vector<Column> columns_;
    EntityID* ids_ = nullptr;
    size_t idsBytes_ = 0;
    size_t rows_ = 0;
    size_t dead_ = 0;
    size_t capacity_ = 0;
    std::vector<Archetype*> addEdges_;
    std::vector<Archetype*> removeEdges_;
};

template <class OnMoved>
void Archetype::Compact(OnMoved&& onMoved) {
    if (dead_ == 0) return;
    size_t write = 0;
    for (size_t read = 0; read < rows_; ++read) {
        if (ids_[read].IsInvalid()) {
            DestroyRow(read);
            continue;
        }
        if (write != read) {
            MoveRow(write, read);
            ids_[write] = ids_[read];
            onMoved(ids_[write], static_cast<uint32_t>(write));
        }
        ++write;
    }
    rows_ = write;
    dead_ = 0;
    if (rows_ == 0) ReleaseStorage();
}

}  // namespace hm::ecs::detail

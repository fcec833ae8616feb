/*
 * Stores the component values and ids of entities sharing one set of types, as parallel columns
 * indexed by row. Grow takes blocks from the shared BlockStore, and ReleaseStorage returns them
 * there once no rows are left. Destroying a column or an archetype frees its memory straight to
 * the heap instead, so the store is not touched then.
 */
#include "platform/ecs/Archetype.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstring>

namespace hm::ecs::detail {
namespace {

std::byte* AllocateBytes(size_t bytes) {
    return static_cast<std::byte*>(::operator new(bytes, std::align_val_t(BlockStore::kAlign)));
}

void FreeBytes(std::byte* data) {
    if (data) ::operator delete(data, std::align_val_t(BlockStore::kAlign));
}

}  // namespace

// ---- BlockStore ----

BlockStore::~BlockStore() {
    for (std::vector<std::byte*>& blocks : free_)
        for (std::byte* block : blocks) FreeBytes(block);
}

std::byte* BlockStore::Take(size_t bytes, size_t& granted) {
    assert(bytes > 0);
    // Rounding up to a power of two, at least kAlign, lets the log2 of the size pick the list: 100
    // bytes become 128, list 7.
    const size_t size = std::bit_ceil(std::max(bytes, kAlign));
    // The smallest block given back that is large enough: a set that a crowd enters grows at once
    // into what the set it left gave up.
    for (size_t c = static_cast<size_t>(std::countr_zero(size)); c < free_.size(); ++c) {
        if (free_[c].empty()) continue;
        granted = size_t{1} << c;
        std::byte* block = free_[c].back();
        free_[c].pop_back();
        return block;
    }
    granted = size;
    return AllocateBytes(size);
}

void BlockStore::Give(std::byte* block, size_t granted) {
    // Works only with the size Take granted, a power of two: 1024 goes to list 10. A null block,
    // from a column that never grew, is ignored.
    if (block) free_[static_cast<size_t>(std::countr_zero(granted))].push_back(block);
}

size_t BlockStore::Stored() const {
    size_t n = 0;
    for (const std::vector<std::byte*>& blocks : free_) n += blocks.size();
    return n;
}

// ---- Column ----

Column::~Column() { FreeBytes(data_); }

Column::Column(Column&& other) noexcept
    : info_(other.info_), data_(other.data_), bytes_(other.bytes_), capacity_(other.capacity_) {
    // Emptying the source keeps its destructor from freeing the block that now belongs to this
    // column.
    other.data_ = nullptr;
    other.bytes_ = 0;
    other.capacity_ = 0;
}

void Column::Reserve(size_t rows, size_t used, BlockStore& store) {
    if (IsTag() || rows <= capacity_) return;
    assert(info_->align <= BlockStore::kAlign && "component alignment beyond the block store's");
    size_t granted = 0;
    std::byte* fresh = store.Take(rows * info_->size, granted);
    if (info_->trivial) {
        if (used) std::memcpy(fresh, data_, used * info_->size);
    } else {
        // Each old value is destroyed right after its move, so the old block holds no live objects
        // when it goes back to the store.
        for (size_t row = 0; row < used; ++row) {
            info_->moveConstruct(fresh + row * info_->size, At(row));
            info_->destroy(At(row));
        }
    }
    store.Give(data_, bytes_);
    data_ = fresh;
    bytes_ = granted;
    // Counts the whole granted block, not the rows asked for: 16 rows of 12 bytes need 192, get at
    // least 256 and so hold 21 or more. Columns of one archetype can therefore differ in capacity.
    capacity_ = granted / info_->size;
}

void Column::Release(BlockStore& store) {
    store.Give(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
    capacity_ = 0;
}

// ---- Archetype ----

Archetype::Archetype(uint32_t order, std::vector<ComponentTypeId> types, BlockStore& store)
    : order_(order), store_(&store), types_(std::move(types)) {
    assert(std::is_sorted(types_.begin(), types_.end()) && "archetype types must be sorted");
    // The types are ascending, so the last one sizes the table: types 2 and 5 give six entries, -1
    // except for 0 at index 2 and 1 at index 5.
    if (!types_.empty()) index_.assign(types_.back() + 1, -1);
    columns_.reserve(types_.size());
    for (size_t i = 0; i < types_.size(); ++i) {
        index_[types_[i]] = static_cast<int>(i);
        columns_.emplace_back(&ComponentType(types_[i]));
    }
}

Archetype::~Archetype() {
    // Dead rows are included, because KillRow leaves their values constructed. This has to happen
    // here, as a column's destructor frees bytes without destroying values.
    for (size_t row = 0; row < rows_; ++row) DestroyRow(row);
    FreeBytes(reinterpret_cast<std::byte*>(ids_));
}

void Archetype::Grow() {
    // Capacity goes 16, 32, 64 and so on. It is the row count that every column and the id array
    // can hold, even where a larger block was granted.
    const size_t grown = std::max<size_t>(16, capacity_ * 2);
    for (Column& column : columns_) column.Reserve(grown, rows_, *store_);
    if (idsBytes_ / sizeof(EntityID) < grown) {
        size_t granted = 0;
        auto* ids = reinterpret_cast<EntityID*>(store_->Take(grown * sizeof(EntityID), granted));
        if (rows_) std::memcpy(static_cast<void*>(ids), ids_, rows_ * sizeof(EntityID));
        store_->Give(reinterpret_cast<std::byte*>(ids_), idsBytes_);
        ids_ = ids;
        idsBytes_ = granted;
    }
    capacity_ = grown;
}

// Compact calls this once rows_ is 0 and every value has been destroyed. The next AppendRow then
// finds rows_ equal to capacity_ and grows again.
void Archetype::ReleaseStorage() {
    for (Column& column : columns_) column.Release(*store_);
    store_->Give(reinterpret_cast<std::byte*>(ids_), idsBytes_);
    ids_ = nullptr;
    idsBytes_ = 0;
    capacity_ = 0;
}

bool Archetype::KillRow(uint32_t row) {
    assert(row < rows_ && !ids_[row].IsInvalid() && "killing a dead or missing row");
    ids_[row] = EntityID::Invalid();
    // The invalid id is the only mark of a dead row, and Compact looks for it to decide which rows
    // to destroy.
    return dead_++ == 0;
}

void Archetype::DestroyRow(size_t row) {
    for (Column& column : columns_) column.Destroy(row);
}

// The target row must hold no live values, since they are constructed in place. Compact ensures
// this by having destroyed or moved out whatever was there.
void Archetype::MoveRow(size_t to, size_t from) {
    for (Column& column : columns_) {
        if (column.IsTag()) continue;
        column.MoveConstruct(to, column.At(from));
        column.Destroy(from);
    }
}

void Archetype::SetAddEdge(ComponentTypeId type, Archetype* to) {
    // Ids skipped by the resize stay null, which AddEdge reports as not yet known.
    if (type >= addEdges_.size()) addEdges_.resize(type + 1, nullptr);
    addEdges_[type] = to;
}

void Archetype::SetRemoveEdge(ComponentTypeId type, Archetype* to) {
    if (type >= removeEdges_.size()) removeEdges_.resize(type + 1, nullptr);
    removeEdges_[type] = to;
}

}  // namespace hm::ecs::detail

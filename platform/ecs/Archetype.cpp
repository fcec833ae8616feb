#include "platform/ecs/Archetype.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace hm::ecs::detail {
namespace {

std::byte* AllocateBytes(size_t bytes, size_t align) {
    return static_cast<std::byte*>(::operator new(bytes, std::align_val_t(std::max<size_t>(align, 16))));
}

void FreeBytes(std::byte* data, size_t align) {
    if (data) ::operator delete(data, std::align_val_t(std::max<size_t>(align, 16)));
}

}  // namespace

// ---- Column ----

Column::~Column() { FreeBytes(data_, info_->align); }

Column::Column(Column&& other) noexcept : info_(other.info_), data_(other.data_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.capacity_ = 0;
}

void Column::Reserve(size_t rows, size_t used) {
    if (IsTag() || rows <= capacity_) return;
    std::byte* fresh = AllocateBytes(rows * info_->size, info_->align);
    if (info_->trivial) {
        if (used) std::memcpy(fresh, data_, used * info_->size);
    } else {
        for (size_t row = 0; row < used; ++row) {
            info_->moveConstruct(fresh + row * info_->size, At(row));
            info_->destroy(At(row));
        }
    }
    FreeBytes(data_, info_->align);
    data_ = fresh;
    capacity_ = rows;
}

// ---- Archetype ----

Archetype::Archetype(uint32_t order, std::vector<ComponentTypeId> types) : order_(order), types_(std::move(types)) {
    assert(std::is_sorted(types_.begin(), types_.end()) && "archetype types must be sorted");
    if (!types_.empty()) index_.assign(types_.back() + 1, -1);
    columns_.reserve(types_.size());
    for (size_t i = 0; i < types_.size(); ++i) {
        index_[types_[i]] = static_cast<int>(i);
        columns_.emplace_back(&ComponentType(types_[i]));
    }
}

Archetype::~Archetype() {
    for (size_t row = 0; row < ids_.size(); ++row) DestroyRow(row);
}

void Archetype::Grow() {
    size_t grown = std::max<size_t>(16, capacity_ * 2);
    for (Column& column : columns_) column.Reserve(grown, ids_.size());
    ids_.reserve(grown);
    capacity_ = grown;
}

bool Archetype::KillRow(uint32_t row) {
    assert(row < ids_.size() && !ids_[row].IsInvalid() && "killing a dead or missing row");
    ids_[row] = EntityID::Invalid();
    return dead_++ == 0;
}

void Archetype::DestroyRow(size_t row) {
    for (Column& column : columns_) column.Destroy(row);
}

void Archetype::MoveRow(size_t to, size_t from) {
    for (Column& column : columns_) {
        if (column.IsTag()) continue;
        column.MoveConstruct(to, column.At(from));
        column.Destroy(from);
    }
}

void Archetype::SetAddEdge(ComponentTypeId type, Archetype* to) {
    if (type >= addEdges_.size()) addEdges_.resize(type + 1, nullptr);
    addEdges_[type] = to;
}

void Archetype::SetRemoveEdge(ComponentTypeId type, Archetype* to) {
    if (type >= removeEdges_.size()) removeEdges_.resize(type + 1, nullptr);
    removeEdges_[type] = to;
}

}  // namespace hm::ecs::detail

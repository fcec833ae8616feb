#pragma once
// Internal to the world: values of one component type added since the last filter refresh. They
// wait here, at addresses that never move, until the refresh moves them into their entity's
// archetype. Slots are recycled, so a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/ComponentType.h"

namespace hm::ecs::detail {

class ComponentPool {
public:
    explicit ComponentPool(const ComponentTypeInfo* info) : info_(info) {}
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    const ComponentTypeInfo& Info() const { return *info_; }
    // A free slot of raw memory; the caller constructs the value in it.
    int32_t Allocate() {
        if (free_.empty()) Grow();
        const int32_t slot = free_.back();
        free_.pop_back();
        used_[static_cast<size_t>(slot)] = true;
        return slot;
    }
    void* At(int32_t slot) {
        return chunks_[static_cast<size_t>(slot) / kChunkSize].get() +
               (static_cast<size_t>(slot) % kChunkSize) * info_->size;
    }
    // Destroys the value and recycles the slot.
    void Release(int32_t slot) {
        if (!info_->trivial) info_->destroy(At(slot));
        used_[static_cast<size_t>(slot)] = false;
        free_.push_back(slot);
    }
    // Recycles a slot in which no value was constructed.
    void Forget(int32_t slot);

private:
    static constexpr size_t kChunkSize = 256;

    void Grow();

    struct AlignedDelete {
        size_t align;
        void operator()(std::byte* p) const;
    };

    const ComponentTypeInfo* info_;
    std::vector<std::unique_ptr<std::byte[], AlignedDelete>> chunks_;
    std::vector<int32_t> free_;
    std::vector<bool> used_;
};

}  // namespace hm::ecs::detail

/*
 * Adds slots a chunk at a time and, when the pool ends, destroys the values in slots still marked
 * used, so the used flags must match which slots hold a constructed value.
 */
#include "platform/ecs/ComponentPool.h"

#include <algorithm>

namespace hm::ecs::detail {

void ComponentPool::AlignedDelete::operator()(std::byte* p) const { ::operator delete(p, std::align_val_t(align)); }

ComponentPool::~ComponentPool() {
    for (size_t slot = 0; slot < used_.size(); ++slot) {
        if (used_[slot] && !info_->trivial) info_->destroy(At(static_cast<int32_t>(slot)));
    }
}

void ComponentPool::Grow() {
    // The deleter keeps this alignment because an aligned new must be paired with a delete given
    // the same one.
    size_t align = std::max<size_t>(info_->align, 16);
    auto* bytes = static_cast<std::byte*>(::operator new(kChunkSize * info_->size, std::align_val_t(align)));
    chunks_.emplace_back(bytes, AlignedDelete{align});
    size_t first = used_.size();
    used_.resize(first + kChunkSize, false);
    // Hand out low slots first.
    for (size_t slot = first + kChunkSize; slot-- > first;) free_.push_back(static_cast<int32_t>(slot));
}

void ComponentPool::Forget(int32_t slot) {
    used_[static_cast<size_t>(slot)] = false;
    free_.push_back(slot);
}

}  // namespace hm::ecs::detail

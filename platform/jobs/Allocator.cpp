/*
 * Hands out and takes back aligned heap blocks for the native containers.
 */
#include "platform/jobs/Allocator.h"

#include <algorithm>
#include <new>

namespace hm::jobs::detail {

void* AllocateNative(size_t bytes, size_t align) {
    return ::operator new(std::max<size_t>(bytes, 1), std::align_val_t(std::max<size_t>(align, 16)));
}

void FreeNative(void* data, size_t align) {
    // Needs the align given at allocation, so that both sides arrive at the same raised value.
    if (data) ::operator delete(data, std::align_val_t(std::max<size_t>(align, 16)));
}

}  // namespace hm::jobs::detail

#pragma once
// Where native containers take their memory from, and for how long the caller means to keep it:
// Temp for a single step, TempJob for the life of a job or two, Persistent until Dispose. All three
// come from the heap here; the kind documents intent and is kept with the container.
//
// Native containers hold plain data (trivially copyable types, no references), so worker jobs
// can read and write them without touching game objects.

#include <cstddef>

namespace hm::jobs {

enum class Allocator { Temp, TempJob, Persistent };

enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

namespace detail {

void* AllocateNative(size_t bytes, size_t align);
void FreeNative(void* data, size_t align);

}  // namespace detail
}  // namespace hm::jobs

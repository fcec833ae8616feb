#pragma once
// Counts calls of the global operator new, on every thread and in every form (aligned and
// nothrow included: native containers and job bodies allocate aligned), while a counting scope
// lives. Include it in exactly one source file of a test program: it replaces the global
// allocation functions, all of them, so that no block is freed by another family than the one
// that made it (the sanitizers check that).
//
//   long long made;
//   { hm::testing::AllocationCount count; bench.Step(30); made = count.Value(); }
//   EXPECT_EQ(made, 0);

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace hm::testing {

inline std::atomic<bool> g_countAllocations{false};
inline std::atomic<long long> g_allocations{0};

// Counts from construction to destruction; one at a time.
class AllocationCount {
public:
    AllocationCount() {
        g_allocations.store(0);
        g_countAllocations.store(true);
    }
    ~AllocationCount() { g_countAllocations.store(false); }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long long Value() const { return g_allocations.load(); }
};

namespace detail {

inline void* CountedAllocate(std::size_t size, std::size_t align) noexcept {
    if (g_countAllocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

inline void* CountedAllocateOrThrow(std::size_t size, std::size_t align) {
    if (void* p = CountedAllocate(size, align)) return p;
    throw std::bad_alloc();
}

}  // namespace detail
}  // namespace hm::testing

// Out of line, so the compiler does not pair the free() inside a delete with a new at its call site.
#define HM_TEST_NOINLINE __attribute__((noinline))

HM_TEST_NOINLINE void* operator new(std::size_t size) {
    return hm::testing::detail::CountedAllocateOrThrow(size, alignof(std::max_align_t));
}
HM_TEST_NOINLINE void* operator new[](std::size_t size) {
    return hm::testing::detail::CountedAllocateOrThrow(size, alignof(std::max_align_t));
}
HM_TEST_NOINLINE void* operator new(std::size_t size, std::align_val_t align) {
    return hm::testing::detail::CountedAllocateOrThrow(size, static_cast<std::size_t>(align));
}
HM_TEST_NOINLINE void* operator new[](std::size_t size, std::align_val_t align) {
    return hm::testing::detail::CountedAllocateOrThrow(size, static_cast<std::size_t>(align));
}
HM_TEST_NOINLINE void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return hm::testing::detail::CountedAllocate(size, alignof(std::max_align_t));
}
HM_TEST_NOINLINE void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return hm::testing::detail::CountedAllocate(size, alignof(std::max_align_t));
}
HM_TEST_NOINLINE void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return hm::testing::detail::CountedAllocate(size, static_cast<std::size_t>(align));
}
HM_TEST_NOINLINE void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return hm::testing::detail::CountedAllocate(size, static_cast<std::size_t>(align));
}
HM_TEST_NOINLINE void operator delete(void* p) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
HM_TEST_NOINLINE void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

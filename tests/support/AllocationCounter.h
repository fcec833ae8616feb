#pragma once
// Counts calls of the global operator new, on every thread, in a test or benchmark program.
// Include it in exactly one source file of the program: it replaces the global allocation
// functions (so a sanitizer no longer pairs new with delete in that program; malloc and free are
// still checked).
//
//   const long long before = hm::test::Allocations();
//   frame();
//   EXPECT_EQ(hm::test::Allocations() - before, 0);

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace hm::test {

inline std::atomic<long long> g_allocations{0};

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace hm::test

namespace hm::test::detail {

inline void* Allocate(std::size_t size, std::size_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align <= alignof(std::max_align_t) ? std::malloc(size)
                                                 : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace hm::test::detail

// Out of line, so the compiler does not pair the free() inside a delete with a new at its call site.
#define HM_COUNTING_NOINLINE __attribute__((noinline))

HM_COUNTING_NOINLINE void* operator new(std::size_t size) {
    return hm::test::detail::Allocate(size, alignof(std::max_align_t));
}
HM_COUNTING_NOINLINE void* operator new[](std::size_t size) {
    return hm::test::detail::Allocate(size, alignof(std::max_align_t));
}
HM_COUNTING_NOINLINE void* operator new(std::size_t size, std::align_val_t align) {
    return hm::test::detail::Allocate(size, static_cast<std::size_t>(align));
}
HM_COUNTING_NOINLINE void* operator new[](std::size_t size, std::align_val_t align) {
    return hm::test::detail::Allocate(size, static_cast<std::size_t>(align));
}
// The nothrow forms too (std::stable_sort takes its buffer with one): left to the runtime, they
// would pair the sanitizer's new with the free() above.
HM_COUNTING_NOINLINE void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return hm::test::detail::Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
HM_COUNTING_NOINLINE void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return hm::test::detail::Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
HM_COUNTING_NOINLINE void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return hm::test::detail::Allocate(size, static_cast<std::size_t>(align));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
HM_COUNTING_NOINLINE void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return hm::test::detail::Allocate(size, static_cast<std::size_t>(align));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
HM_COUNTING_NOINLINE void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete(void* p) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
HM_COUNTING_NOINLINE void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

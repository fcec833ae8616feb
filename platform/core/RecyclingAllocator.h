#pragma once
// A standard allocator that keeps the blocks of exactly `Recycled` elements it gives back and
// hands them out again, for many short-lived containers of one small size (a unit's buffs: a
// battle spawns and removes units every frame, and each takes room for a few). Other sizes go to
// the heap as usual. Each thread keeps its own list of spare blocks, threaded through the blocks
// themselves, so keeping one costs no allocation; a block may go back on another thread than
// the one it came from. The spares are freed when their thread ends.

#include <cstddef>
#include <new>

namespace hm::core {

template <class T, std::size_t Recycled>
class RecyclingAllocator {
    static_assert(Recycled > 0, "RecyclingAllocator: recycle blocks of at least one element");

public:
    using value_type = T;
    static constexpr std::size_t kRecycled = Recycled;

    template <class U>
    struct rebind {
        using other = RecyclingAllocator<U, Recycled>;
    };

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U, Recycled>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == Recycled) {
            Spares& spares = LocalSpares();
            if (Node* node = spares.head) {
                spares.head = node->next;
                return reinterpret_cast<T*>(node);
            }
        }
        return static_cast<T*>(Heap(n));
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n == Recycled) {
            Spares& spares = LocalSpares();
            if (!spares.gone) {
                spares.head = ::new (static_cast<void*>(p)) Node{spares.head};
                return;
            }
        }
        Free(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U, Recycled>&) const noexcept {
        return true;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kBlockBytes = sizeof(T) * Recycled < sizeof(Node) ? sizeof(Node) : sizeof(T) * Recycled;
    static constexpr std::size_t kAlign = alignof(T) < alignof(Node) ? alignof(Node) : alignof(T);

    // Plain data, so it stays readable after its thread's destructors ran: a container freed
    // then (a static world torn down after the thread's locals) goes straight to the heap.
    struct Spares {
        Node* head;
        bool gone;
    };
    struct Reaper {
        ~Reaper() {
            Spares& spares = state;
            spares.gone = true;
            while (Node* node = spares.head) {
                spares.head = node->next;
                Free(node);
            }
        }
        static thread_local inline Spares state{nullptr, false};
    };

    static Spares& LocalSpares() {
        thread_local Reaper reaper;  // frees the spares as the thread ends
        (void)reaper;
        return Reaper::state;
    }

    // Every block, recycled or not, comes from the same aligned heap call, so any may be freed
    // by Free whatever its size.
    static void* Heap(std::size_t n) {
        const std::size_t bytes = n == Recycled ? kBlockBytes : sizeof(T) * n;
        return ::operator new(bytes, std::align_val_t{kAlign});
    }
    static void Free(void* p) noexcept { ::operator delete(p, std::align_val_t{kAlign}); }
};

}  // namespace hm::core

/*
 * Owns one block from AllocateNative, sized once at construction, and reaches it by index,
 * pointer, span or range-for. A null data_ means no block is held; length_ is then 0 as well, so
 * loops and spans come out empty. The pointers and spans handed out own nothing and must not be
 * used once the array has been disposed or assigned over.
 */
#pragma once
// A fixed-length array of plain data in native memory, for job rows and per-cell buffers.
// Move-only; the memory is freed by Dispose or the destructor. Jobs take it as a span (AsSpan).

#include <cassert>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/jobs/Allocator.h"

namespace hm::jobs {

template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T>, "native containers hold plain data");

public:
    NativeArray() = default;
    NativeArray(int length, Allocator allocator, NativeArrayOptions options = NativeArrayOptions::ClearMemory)
        : length_(length < 0 ? 0 : length), allocator_(allocator) {
        // A length of 0 (or a negative one, taken as 0) still gets a block, since AllocateNative
        // requests at least one byte; IsCreated is then true for an empty array.
        data_ = static_cast<T*>(detail::AllocateNative(sizeof(T) * static_cast<size_t>(length_), alignof(T)));
        if (options == NativeArrayOptions::ClearMemory) std::memset(static_cast<void*>(data_), 0, sizeof(T) * static_cast<size_t>(length_));
    }
    NativeArray(NativeArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), length_(std::exchange(other.length_, 0)), allocator_(other.allocator_) {}
    NativeArray& operator=(NativeArray&& other) noexcept {
        if (this != &other) {
            // The old block has to go before data_ is overwritten, or it would leak; the self
            // check keeps an array from freeing the block it is about to keep.
            Dispose();
            data_ = std::exchange(other.data_, nullptr);
            length_ = std::exchange(other.length_, 0);
            allocator_ = other.allocator_;
        }
        return *this;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;
    ~NativeArray() { Dispose(); }

    bool IsCreated() const { return data_ != nullptr; }
    int Length() const { return length_; }
    Allocator GetAllocator() const { return allocator_; }
    T& operator[](int index) {
        assert(index >= 0 && index < length_ && "native array index out of range");
        return data_[index];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < length_ && "native array index out of range");
        return data_[index];
    }
    T* Data() { return data_; }
    const T* Data() const { return data_; }
    std::span<T> AsSpan() { return {data_, static_cast<size_t>(length_)}; }
    std::span<const T> AsSpan() const { return {data_, static_cast<size_t>(length_)}; }
    T* begin() { return data_; }
    T* end() { return data_ + length_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + length_; }

    // Can be repeated: the first call leaves data_ null, which FreeNative skips, so the destructor
    // may follow an explicit Dispose.
    void Dispose() {
        detail::FreeNative(data_, alignof(T));
        data_ = nullptr;
        length_ = 0;
    }

private:
    T* data_ = nullptr;
    int length_ = 0;
    Allocator allocator_ = Allocator::Persistent;
};

}  // namespace hm::jobs

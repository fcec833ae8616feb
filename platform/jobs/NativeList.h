/*
 * Keeps length_ entries in use at the front of a block with room for capacity_ of them. Add and
 * the resize methods go through SetCapacity when the block is too small, and that moves the
 * entries to a new block. Pointers, spans and iterators taken earlier are therefore invalid after
 * any growth, so take them for a job once the list has its final size. Shrinking and Clear change
 * just the length and leave the block in place.
 */
#pragma once
// A growable list of plain data in native memory. Its capacity only grows (doubling, or to what
// SetCapacity asks), so a list resized to a stable count every frame allocates nothing.
// ResizeUninitialized changes the length without touching the new entries. Move-only.

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/jobs/Allocator.h"

namespace hm::jobs {

template <class T>
class NativeList {
    static_assert(std::is_trivially_copyable_v<T>, "native containers hold plain data");

public:
    NativeList() = default;
    // At least one entry is allocated, so IsCreated holds even when a capacity of 0 is asked for.
    NativeList(int capacity, Allocator allocator) : allocator_(allocator) { SetCapacity(std::max(capacity, 1)); }
    NativeList(NativeList&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          length_(std::exchange(other.length_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          allocator_(other.allocator_) {}
    NativeList& operator=(NativeList&& other) noexcept {
        if (this != &other) {
            Dispose();
            data_ = std::exchange(other.data_, nullptr);
            length_ = std::exchange(other.length_, 0);
            // Capacity must leave with the block: a moved-from list has capacity 0, so its next
            // Add allocates instead of writing through null.
            capacity_ = std::exchange(other.capacity_, 0);
            allocator_ = other.allocator_;
        }
        return *this;
    }
    NativeList(const NativeList&) = delete;
    NativeList& operator=(const NativeList&) = delete;
    ~NativeList() { Dispose(); }

    bool IsCreated() const { return data_ != nullptr; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    Allocator GetAllocator() const { return allocator_; }

    // Grows the capacity to at least `capacity`; never shrinks below the length.
    void SetCapacity(int capacity) {
        if (capacity <= capacity_) return;
        // Allocates before touching the members, so a throwing allocation leaves the list as it
        // was. The old block is freed after the copy has read it.
        T* fresh = static_cast<T*>(detail::AllocateNative(sizeof(T) * static_cast<size_t>(capacity), alignof(T)));
        if (length_ > 0) std::memcpy(static_cast<void*>(fresh), data_, sizeof(T) * static_cast<size_t>(length_));
        detail::FreeNative(data_, alignof(T));
        data_ = fresh;
        capacity_ = capacity;
    }
    void ResizeUninitialized(int length) {
        length = std::max(length, 0);
        // With capacity 10, a length of 12 grows to 20 and a length of 30 to exactly 30.
        if (length > capacity_) SetCapacity(std::max(length, capacity_ * 2));
        length_ = length;
    }
    void Resize(int length, NativeArrayOptions options) {
        const int before = length_;
        ResizeUninitialized(length);
        // Zeroes just the entries past the old length: going from 3 to 5 clears entries 3 and 4.
        // After Clear the old length is 0, so leftover values are wiped too.
        if (options == NativeArrayOptions::ClearMemory && length_ > before) {
            std::memset(static_cast<void*>(data_ + before), 0, sizeof(T) * static_cast<size_t>(length_ - before));
        }
    }
    void Add(const T& value) {
        // Starting from no storage, the capacity goes 4, 8, 16, so repeated adds seldom copy.
        if (length_ == capacity_) SetCapacity(std::max(4, capacity_ * 2));
        data_[length_++] = value;
    }
    void Clear() { length_ = 0; }

    T& operator[](int index) {
        assert(index >= 0 && index < length_ && "native list index out of range");
        return data_[index];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < length_ && "native list index out of range");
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

    void Dispose() {
        detail::FreeNative(data_, alignof(T));
        data_ = nullptr;
        length_ = 0;
        capacity_ = 0;
    }

private:
    T* data_ = nullptr;
    int length_ = 0;
    int capacity_ = 0;
    Allocator allocator_ = Allocator::Persistent;
};

}  // namespace hm::jobs

#pragma once
// A map from int keys to any number of plain-data values each, in native memory: the grid's cells
// to the units standing in them. One key's values come back in the order they were added.
//
//   NativeMultiHashMap<Row> map(512, Allocator::Persistent);
//   map.Add(cell, row);
//   for (const Row& row : map.GetValuesForKey(cell)) { ... }
//   JobHandle cleared = map.ScheduleClear(dependsOn);
//
// Capacity (values held before the storage grows) only grows: by doubling when an Add finds it
// full, or by SetCapacity. Reading from several jobs at once is safe; writing is single-threaded.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/jobs/Allocator.h"
#include "platform/jobs/JobScheduler.h"
#include "platform/jobs/NativeArray.h"

namespace hm::jobs {

template <class TValue>
class NativeMultiHashMap {
    static_assert(std::is_trivially_copyable_v<TValue>, "native containers hold plain data");

public:
    // Where an iteration over one key's values stands.
    struct Iterator {
        int key = 0;
        int entry = -1;
    };

    class KeyValues {
    public:
        class It {
        public:
            It(const NativeMultiHashMap* map, int key, int entry) : map_(map), key_(key), entry_(entry) {}
            const TValue& operator*() const { return map_->values_[entry_]; }
            It& operator++() {
                entry_ = map_->NextOfKey(key_, map_->next_[entry_]);
                return *this;
            }
            friend bool operator==(const It& a, const It& b) { return a.entry_ == b.entry_; }

        private:
            const NativeMultiHashMap* map_;
            int key_;
            int entry_;
        };
        KeyValues(const NativeMultiHashMap* map, int key) : map_(map), key_(key) {}
        It begin() const { return It(map_, key_, map_->FirstOfKey(key_)); }
        It end() const { return It(map_, key_, -1); }

    private:
        const NativeMultiHashMap* map_;
        int key_;
    };

    NativeMultiHashMap() = default;
    NativeMultiHashMap(int capacity, Allocator allocator) : allocator_(allocator) { Rebuild(std::max(capacity, 1)); }
    NativeMultiHashMap(NativeMultiHashMap&& other) noexcept { *this = std::move(other); }
    NativeMultiHashMap& operator=(NativeMultiHashMap&& other) noexcept {
        if (this != &other) {
            keys_ = std::move(other.keys_);
            values_ = std::move(other.values_);
            next_ = std::move(other.next_);
            heads_ = std::move(other.heads_);
            tails_ = std::move(other.tails_);
            count_ = std::exchange(other.count_, 0);
            bucketBits_ = std::exchange(other.bucketBits_, 1);
            allocator_ = other.allocator_;
        }
        return *this;
    }

    bool IsCreated() const { return keys_.IsCreated(); }
    int Capacity() const { return keys_.Length(); }
    int Count() const { return count_; }
    Allocator GetAllocator() const { return allocator_; }

    void SetCapacity(int capacity) {
        if (capacity > Capacity()) Rebuild(capacity);
    }

    void Add(int key, const TValue& value) {
        if (count_ == Capacity()) Rebuild(std::max(1, Capacity() * 2));
        const int entry = count_++;
        keys_[entry] = key;
        values_[entry] = value;
        next_[entry] = -1;
        const int bucket = Bucket(key);
        if (heads_[bucket] < 0) {
            heads_[bucket] = entry;
        } else {
            next_[tails_[bucket]] = entry;
        }
        tails_[bucket] = entry;
    }

    bool TryGetFirstValue(int key, TValue& value, Iterator& it) const {
        it.key = key;
        it.entry = IsCreated() ? FirstOfKey(key) : -1;
        if (it.entry < 0) return false;
        value = values_[it.entry];
        return true;
    }
    bool TryGetNextValue(TValue& value, Iterator& it) const {
        if (it.entry < 0) return false;
        it.entry = NextOfKey(it.key, next_[it.entry]);
        if (it.entry < 0) return false;
        value = values_[it.entry];
        return true;
    }
    KeyValues GetValuesForKey(int key) const { return KeyValues(this, key); }
    int CountValuesForKey(int key) const {
        int count = 0;
        for (auto it = GetValuesForKey(key).begin(), end = GetValuesForKey(key).end(); it != end; ++it) ++count;
        return count;
    }

    void Clear() {
        std::fill(heads_.begin(), heads_.end(), -1);
        count_ = 0;
    }
    // Clears on a worker once `dependsOn` has completed; do not touch the map until it has.
    JobHandle ScheduleClear(const JobHandle& dependsOn = {}) {
        return Schedule([this] { Clear(); }, dependsOn);
    }

    void Dispose() {
        keys_.Dispose();
        values_.Dispose();
        next_.Dispose();
        heads_.Dispose();
        tails_.Dispose();
        count_ = 0;
        bucketBits_ = 1;
    }

private:
    int Bucket(int key) const {
        // Fibonacci hashing: neighbouring cells spread over the buckets.
        return static_cast<int>((static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                                (64 - bucketBits_));
    }
    int FirstOfKey(int key) const {
        if (count_ == 0) return -1;
        return NextOfKey(key, heads_[Bucket(key)]);
    }
    int NextOfKey(int key, int entry) const {
        while (entry >= 0 && keys_[entry] != key) entry = next_[entry];
        return entry;
    }

    // New storage for `capacity` values; re-links the values held, in the order they were added.
    void Rebuild(int capacity) {
        int bits = 1;
        while ((1 << bits) < capacity * 2) ++bits;
        const int buckets = 1 << bits;
        NativeArray<int> keys(capacity, allocator_, NativeArrayOptions::UninitializedMemory);
        NativeArray<TValue> values(capacity, allocator_, NativeArrayOptions::UninitializedMemory);
        for (int i = 0; i < count_; ++i) {
            keys[i] = keys_[i];
            values[i] = values_[i];
        }
        const int held = count_;
        keys_ = std::move(keys);
        values_ = std::move(values);
        next_ = NativeArray<int>(capacity, allocator_, NativeArrayOptions::UninitializedMemory);
        heads_ = NativeArray<int>(buckets, allocator_, NativeArrayOptions::UninitializedMemory);
        tails_ = NativeArray<int>(buckets, allocator_, NativeArrayOptions::UninitializedMemory);
        bucketBits_ = bits;
        Clear();
        for (int i = 0; i < held; ++i) Add(keys_[i], values_[i]);
    }

    NativeArray<int> keys_;
    NativeArray<TValue> values_;
    NativeArray<int> next_;
    NativeArray<int> heads_;
    NativeArray<int> tails_;
    int count_ = 0;
    int bucketBits_ = 1;
    Allocator allocator_ = Allocator::Persistent;
};

}  // namespace hm::jobs

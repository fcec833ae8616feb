/*
 * Stores string pairs in a slot vector, with a hash map from key to slot index for lookup.
 * Additions take a slot from the free list or the end, and removals push theirs onto that list, so
 * slot order depends on the history of changes. The bucket count is only a number kept for the
 * blob: it sets when Grow runs, while the map does its own hashing. Restore replays stored pairs
 * through Add, then puts the stored version back.
 */
#include "foundation/savegame/SavedGameDictionary.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Brindlewick::Modules::SaveGame {
namespace {

constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr std::int32_t kHashPrime = 101;
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

}  // namespace

// Takes the first table entry not below `min`, so 4 gives 7. Past the table it tries odd numbers,
// skipping primes that are one more than a multiple of kHashPrime.
std::int32_t SavedGameDictionary::GetPrime(std::int32_t min) {
    if (min < 0) min = 0;
    for (std::int32_t prime : kPrimes)
        if (prime >= min) return prime;
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2)
        if (IsPrime(i) && (i - 1) % kHashPrime != 0) return static_cast<std::int32_t>(i);
    return min;
}

const std::string* SavedGameDictionary::Find(const std::string& key) const {
    const auto it = index_.find(key);
    // The pointer leads into slots_, so it must not be kept across a change to the set.
    return it == index_.end() ? nullptr : &slots_[static_cast<size_t>(it->second)].value;
}

void SavedGameDictionary::Grow() {
    if (hashSize_ == 0) {
        hashSize_ = GetPrime(0);
        return;
    }
    // Doubling in 64 bits avoids overflow. A count of 3 doubles to 6 and becomes 7, then 14
    // becomes 17.
    const std::int64_t doubled = 2LL * hashSize_;
    hashSize_ = doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > hashSize_
                    ? kMaxPrimeArrayLength
                    : GetPrime(static_cast<std::int32_t>(std::min<std::int64_t>(doubled, kMaxPrimeArrayLength)));
}

int SavedGameDictionary::TakeSlot() {
    if (freeCount_ > 0) {
        const int slot = freeList_;
        // The freed slot's nextFree becomes the new head. After removing slot 0 and then slot 2,
        // the next two additions get 2, then 0.
        freeList_ = slots_[static_cast<size_t>(slot)].nextFree;
        --freeCount_;
        return slot;
    }
    if (hashSize_ == 0 || static_cast<std::int64_t>(slots_.size()) == hashSize_) Grow();
    slots_.emplace_back();
    return static_cast<int>(slots_.size()) - 1;
}

void SavedGameDictionary::Set(const std::string& key, std::string value) {
    const auto it = index_.find(key);
    if (it != index_.end()) {
        // Overwriting keeps the slot, so the pair's place in the order stays the same.
        slots_[static_cast<size_t>(it->second)].value = std::move(value);
        ++version_;
        return;
    }
    Add(key, std::move(value));
}

bool SavedGameDictionary::Add(const std::string& key, std::string value) {
    if (index_.count(key)) return false;
    const int slot = TakeSlot();
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.key = key;
    s.value = std::move(value);
    s.used = true;
    s.nextFree = -1;
    index_.emplace(key, slot);
    ++version_;
    return true;
}

bool SavedGameDictionary::Remove(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    Slot& s = slots_[static_cast<size_t>(it->second)];
    // The slot stays in the vector as a gap, because erasing it would shift the indices held in
    // index_.
    s.used = false;
    s.key.clear();
    s.value.clear();
    s.nextFree = freeList_;
    freeList_ = it->second;
    ++freeCount_;
    index_.erase(it);
    ++version_;
    return true;
}

void SavedGameDictionary::Clear() {
    // Tests slots rather than entries, so a set whose entries were all removed still resets and
    // counts a change. The bucket count survives a clear.
    if (slots_.empty()) return;
    slots_.clear();
    index_.clear();
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
}

std::vector<std::pair<std::string, std::string>> SavedGameDictionary::Pairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(index_.size());
    for (const Slot& s : slots_)
        if (s.used) pairs.emplace_back(s.key, s.value);
    return pairs;
}

void SavedGameDictionary::ForEach(const std::function<void(const std::string&, const std::string&)>& visit) const {
    for (const Slot& s : slots_)
        if (s.used) visit(s.key, s.value);
}

std::optional<SavedGameDictionary> SavedGameDictionary::Restore(
    std::int32_t version, std::int32_t hashSize, std::vector<std::pair<std::string, std::string>> pairs) {
    if (hashSize < 0 || hashSize > kMaxPrimeArrayLength) return std::nullopt;
    if (hashSize == 0 && !pairs.empty()) return std::nullopt;
    SavedGameDictionary d;
    // Add may still grow this count if there are more pairs than buckets.
    if (hashSize > 0) d.hashSize_ = GetPrime(hashSize);
    d.slots_.reserve(std::min<size_t>(pairs.size(), static_cast<size_t>(d.hashSize_)));
    for (auto& [key, value] : pairs)
        if (!d.Add(key, std::move(value))) return std::nullopt;
    // Set last, because each Add above has raised the version.
    d.version_ = version;
    return d;
}

}  // namespace Brindlewick::Modules::SaveGame

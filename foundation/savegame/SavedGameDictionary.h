#pragma once
// The saved game's string-to-string set, kept the way the cloud blob's writer keeps it: entries
// in slot order (a removed slot is reused by the next new key, last freed first), a version that
// counts every change, and a prime bucket count that grows as the set grows. All three are part
// of the blob, so keeping them makes a load followed by a save reproduce the stored bytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brindlewick::Modules::SaveGame {

class SavedGameDictionary {
public:
    SavedGameDictionary() = default;

    // Adds or overwrites.
    void Set(const std::string& key, std::string value);
    // Adds; false (and no change) when the key is present already.
    bool Add(const std::string& key, std::string value);
    bool Remove(const std::string& key);
    void Clear();

    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    // nullptr when missing.
    const std::string* Find(const std::string& key) const;
    size_t Count() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    // Pairs in slot order, the order the blob lists them.
    std::vector<std::pair<std::string, std::string>> Pairs() const;
    void ForEach(const std::function<void(const std::string&, const std::string&)>& visit) const;

    std::int32_t Version() const { return version_; }
    // The bucket count; 0 until the first entry arrives.
    std::int32_t HashSize() const { return hashSize_; }

    // Rebuilds a set as read from a blob: `hashSize` buckets (0: none), the pairs in order, then
    // the stored version. Returns nothing when a key repeats or the bucket count is impossible.
    static std::optional<SavedGameDictionary> Restore(std::int32_t version, std::int32_t hashSize,
                                                      std::vector<std::pair<std::string, std::string>> pairs);

    // The smallest bucket count the writer would pick for at least `min` entries.
    static std::int32_t GetPrime(std::int32_t min);

    friend bool operator==(const SavedGameDictionary& a, const SavedGameDictionary& b) {
        return a.version_ == b.version_ && a.hashSize_ == b.hashSize_ && a.Pairs() == b.Pairs();
    }

private:
    struct Slot {
        std::string key;
        std::string value;
        bool used = false;
        int nextFree = -1;
    };

    int TakeSlot();
    void Grow();

    std::vector<Slot> slots_;                   // high-water mark of slots ever used
    std::unordered_map<std::string, int> index_;  // key -> slot
    int freeList_ = -1;
    int freeCount_ = 0;
    std::int32_t version_ = 0;
    std::int32_t hashSize_ = 0;
};

}  // namespace Brindlewick::Modules::SaveGame

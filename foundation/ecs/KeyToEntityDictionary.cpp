/*
 * Stores keys and entities in insertion order in parallel arrays and finds them through an
 * open-addressed hash table holding entry numbers. Add rejects a duplicate, makes room, appends to
 * the arrays and then claims a slot; both lookups go through Find. Entries are never removed, so a
 * probe may stop at the first empty slot.
 */
#include "foundation/ecs/KeyToEntityDictionary.h"

#include <functional>
#include <limits>

#include "platform/core/Exceptions.h"

namespace Skerrow {

namespace {

// Must be a power of two, since probing uses `hash & mask`: 16 slots give mask 15, and doubling
// keeps the property.
constexpr size_t kFirstSlots = 16;

std::uint64_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

}  // namespace

std::string_view KeyToEntityDictionary::KeyAt(size_t entry) const {
    // With keys "ab" and "cde" keyEnds_ is {2, 5}, so entry 1 starts at 2 and has length 3.
    const size_t begin = entry == 0 ? 0 : keyEnds_[entry - 1];
    return std::string_view(keyText_).substr(begin, keyEnds_[entry] - begin);
}

std::ptrdiff_t KeyToEntityDictionary::Find(std::string_view key) const {
    // Without slots the mask would wrap to all ones and the probe would read an empty vector.
    if (slots_.empty()) return -1;
    const std::uint64_t hash = HashOf(key);
    const std::uint32_t tag = TagOf(hash);
    const size_t mask = slots_.size() - 1;
    // Never full, so the probe ends at an empty slot.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return -1;
        // The tag rejects most colliding keys without touching their text; equal tags still need
        // the full comparison.
        if (slot.tag == tag && KeyAt(slot.entry - 1) == key) return static_cast<std::ptrdiff_t>(slot.entry - 1);
    }
}

void KeyToEntityDictionary::Add(const std::string& key, hm::ecs::Entity entity) {
    if (Find(key) >= 0) {
        throw hm::core::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    // Key ends are 32-bit offsets into the text. Checking before any array changes leaves the map
    // as it was on a throw.
    if (keyText_.size() + key.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw hm::core::ArgumentException("Too many key characters for one lookup; at: " + key);
    }
    // Must precede the append, because Grow reindexes all of entries_ and would give the new entry
    // a second slot. The eighth entry fits in 16 slots (16 > 16 is false); the ninth doubles them
    // to 32.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    entries_.emplace_back(key, entity);
    entities_.push_back(entity);
    keyText_ += key;
    keyEnds_.push_back(static_cast<std::uint32_t>(keyText_.size()));
    const std::uint64_t hash = HashOf(key);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = Slot{TagOf(hash), static_cast<std::uint32_t>(entries_.size())};
}

void KeyToEntityDictionary::Grow() {
    slots_.assign(slots_.empty() ? kFirstSlots : slots_.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (size_t e = 0; e < entries_.size(); ++e) {
        const std::uint64_t hash = HashOf(entries_[e].first);
        size_t i = hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = Slot{TagOf(hash), static_cast<std::uint32_t>(e + 1)};
    }
}

bool KeyToEntityDictionary::TryGetValue(const std::string& key, hm::ecs::Entity& entity) const {
    const std::ptrdiff_t found = Find(key);
    entity = found >= 0 ? entities_[static_cast<size_t>(found)] : hm::ecs::Entity();
    return found >= 0;
}

std::vector<std::string> KeyToEntityDictionary::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entity] : entries_) keys.push_back(key);
    return keys;
}

}  // namespace Skerrow

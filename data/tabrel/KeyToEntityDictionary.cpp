/*
 * Maps keys to entities with a hashed slot table that points into a list of entries. `Add` and
 * `Find` share `Probe`, which ends either on the key's slot or on the free slot where it belongs.
 * `Rebuild` replaces only the slots, so the entries keep their order when the table grows.
 */
#include "data/tabrel/KeyToEntityDictionary.h"

#include <functional>

#include "platform/core/Exceptions.h"

namespace Skerrow {

namespace {

constexpr size_t kMinimumSlots = 8;

// At most half the slots are used, so probe runs stay short.
size_t SlotsFor(size_t count) {
    // 4 entries fit in 8 slots, 5 need 16.
    size_t slots = kMinimumSlots;
    while (slots < count * 2) slots *= 2;
    return slots;
}

}  // namespace

uint64_t KeyToEntityDictionary::Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

size_t KeyToEntityDictionary::Probe(std::string_view key, uint64_t hash) const {
    // The slot index comes from the low bits and the tag from the high half, so most colliding
    // keys are rejected without comparing strings.
    const auto tag = static_cast<uint32_t>(hash >> 32);
    size_t index = hash & mask_;
    // Ends because at least half the slots are free; a full table would loop forever.
    while (slots_[index].entry != 0) {
        const Slot& slot = slots_[index];
        if (slot.tag == tag && entries_[slot.entry - 1].key == key) return index;
        index = (index + 1) & mask_;
    }
    return index;
}

void KeyToEntityDictionary::Rebuild(size_t capacity) {
    slots_.assign(capacity, Slot{});
    // Works as a mask only because the capacity is a power of two.
    mask_ = capacity - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint64_t hash = Hash(entries_[i].key);
        size_t index = hash & mask_;
        while (slots_[index].entry != 0) index = (index + 1) & mask_;
        slots_[index] = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(i + 1)};
    }
}

void KeyToEntityDictionary::Reserve(size_t count) {
    entries_.reserve(count);
    if (SlotsFor(count) > slots_.size()) Rebuild(SlotsFor(count));
}

void KeyToEntityDictionary::Add(std::string key, hm::ecs::Entity entity) {
    // Grow before probing: a rebuild changes the mask and would make an index found earlier stale.
    if (SlotsFor(entries_.size() + 1) > slots_.size()) Rebuild(SlotsFor(entries_.size() + 1));
    const uint64_t hash = Hash(key);
    const size_t index = Probe(key, hash);
    if (slots_[index].entry != 0) {
        throw hm::core::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    entries_.push_back(Entry{std::move(key), entity});
    // The size after the push is the new entry's index plus one, which leaves 0 to mean a free
    // slot.
    slots_[index] = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(entries_.size())};
}

// The pointer leads into the entry list, so an `Add` that regrows the list invalidates it.
const hm::ecs::Entity* KeyToEntityDictionary::Find(std::string_view key) const {
    // Also covers a dictionary that has no slots yet, where `Probe` would read outside the vector.
    if (entries_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(key, Hash(key))];
    return slot.entry == 0 ? nullptr : &entries_[slot.entry - 1].entity;
}

bool KeyToEntityDictionary::TryGetValue(std::string_view key, hm::ecs::Entity& entity) const {
    const hm::ecs::Entity* found = Find(key);
    // A miss overwrites the caller's entity with a default one.
    entity = found ? *found : hm::ecs::Entity{};
    return found != nullptr;
}

const hm::ecs::Entity& KeyToEntityDictionary::At(std::string_view key) const {
    const hm::ecs::Entity* found = Find(key);
    if (found == nullptr) {
        throw hm::core::KeyNotFoundException("The given key '" + std::string(key) +
                                             "' was not present in the dictionary.");
    }
    return *found;
}

}  // namespace Skerrow

#pragma once
// The dictionary from row key to row entity that an initializer builds (TabrelInitializer.h) and
// a lookup component publishes: filled once, then only read. Keys are looked up as
// std::string_view, without building a string.
//
// Open addressing over a power-of-two slot table that keeps a tag of each key's hash, with the
// entries in a separate list in the order added: a lookup reads one or two small slots and one
// entry, which keeps it fast for tables of thousands of rows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Skerrow {

class KeyToEntityDictionary {
public:
    struct Entry {
        std::string key;
        hm::ecs::Entity entity;
    };

    // Room for `count` entries without regrowing.
    void Reserve(size_t count);
    // Throws ArgumentException "An item with the same key has already been added. Key: <key>"
    // (and changes nothing) when the key is present.
    void Add(std::string key, hm::ecs::Entity entity);

    // The entity stored under `key`, or null.
    const hm::ecs::Entity* Find(std::string_view key) const;
    bool TryGetValue(std::string_view key, hm::ecs::Entity& entity) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // Throws KeyNotFoundException naming the key when it is not held.
    const hm::ecs::Entity& At(std::string_view key) const;

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The entries in the order added.
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    struct Slot {
        uint32_t tag = 0;    // high half of the key's hash
        uint32_t entry = 0;  // index into entries_ plus one; 0: empty
    };

    static uint64_t Hash(std::string_view key);
    // The slot holding `key`, or the empty slot where it would go.
    size_t Probe(std::string_view key, uint64_t hash) const;
    void Rebuild(size_t capacity);

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    size_t mask_ = 0;
};

}  // namespace Skerrow

#pragma once
// The read-only map from a table row's key to the row's entity that a row initializer builds once
// and publishes in a LookupComponent. Keys enumerate in the order they were added (table order).
//
// Systems look rows up by key every frame, so the index is one flat array of (hash, entry)
// slots probed in line, at most half full, over the keys' texts laid end to end: a look-up reads
// a slot, one stretch of that text and the entity, all in small dense arrays, and never walks a
// chain of nodes or a key allocated somewhere on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Skerrow {

class KeyToEntityDictionary {
public:
    using value_type = std::pair<std::string, hm::ecs::Entity>;

    // Throws ArgumentException on a key added before (the initializer's duplicate-key failure).
    void Add(const std::string& key, hm::ecs::Entity entity);

    bool TryGetValue(const std::string& key, hm::ecs::Entity& entity) const;
    bool ContainsKey(const std::string& key) const { return Find(key) >= 0; }
    size_t Count() const { return entries_.size(); }
    std::vector<std::string> Keys() const;

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    struct Slot {
        std::uint32_t tag = 0;    // the hash's upper half
        std::uint32_t entry = 0;  // index in entries_ plus one; 0 for an empty slot
    };

    // The entry index of `key`, or -1.
    std::ptrdiff_t Find(std::string_view key) const;
    std::string_view KeyAt(size_t entry) const;
    void Grow();

    std::vector<value_type> entries_;        // in table order, for enumeration
    std::vector<hm::ecs::Entity> entities_;  // entries_' entities, for look-ups
    std::string keyText_;                    // every key, end to end
    std::vector<std::uint32_t> keyEnds_;     // where each key ends in keyText_
    std::vector<Slot> slots_;                // a power of two long, or empty
};

}  // namespace Skerrow

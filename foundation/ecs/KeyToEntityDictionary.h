#pragma once
// The read-only map from a table row's key to the row's entity that a row initializer builds once
// and publishes in a LookupComponent. Keys enumerate in the order they were added (table order).

#include <string>
#include <unordered_map>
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
    bool ContainsKey(const std::string& key) const { return index_.count(key) != 0; }
    size_t Count() const { return entries_.size(); }
    std::vector<std::string> Keys() const;

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Skerrow

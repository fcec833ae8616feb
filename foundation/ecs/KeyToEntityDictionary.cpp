#include "foundation/ecs/KeyToEntityDictionary.h"

#include "platform/core/Exceptions.h"

namespace Skerrow {

void KeyToEntityDictionary::Add(const std::string& key, hm::ecs::Entity entity) {
    if (!index_.emplace(key, entries_.size()).second) {
        throw hm::core::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    entries_.emplace_back(key, entity);
}

bool KeyToEntityDictionary::TryGetValue(const std::string& key, hm::ecs::Entity& entity) const {
    auto found = index_.find(key);
    if (found == index_.end()) {
        entity = hm::ecs::Entity();
        return false;
    }
    entity = entries_[found->second].second;
    return true;
}

std::vector<std::string> KeyToEntityDictionary::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entity] : entries_) keys.push_back(key);
    return keys;
}

}  // namespace Skerrow

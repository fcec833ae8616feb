/*
 * Finds an item of a configuration group by its full key path, matching the group's path name by
 * name before it compares any key.
 */
#include "publisher/core/config/ConfigGroup.h"

namespace Quenmark {

const ConfigItem* ConfigGroup::FindKey(const std::vector<std::string>& fullPath) const {
    if (fullPath.empty() || fullPath.front().empty()) return nullptr;
    if (fullPath.size() != Path.size() + 1) return nullptr;
    for (size_t i = 0; i < Path.size(); ++i)
        if (fullPath[i] != Path[i]) return nullptr;
    for (const ConfigItem& item : Items)
        if (item.Key == fullPath.back()) return &item;
    return nullptr;
}

}  // namespace Quenmark

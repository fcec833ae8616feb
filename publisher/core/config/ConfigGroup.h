#pragma once
// A group of the publisher configuration: text items addressed by a path of names. An item is
// found by its key path: the group's path followed by the item's key.
//
//   ConfigGroup group{.Path = {"other", "dovik"}, .Items = {{"api_key", "..."}}};
//   group.FindKey({"other", "dovik", "api_key"});   // the item
//   group.FindKey({"other", "api_key"});            // null: the path does not match

#include <string>
#include <vector>

namespace Quenmark {

struct ConfigItem {
    std::string Key;
    std::string Value;
};

struct ConfigGroup {
    std::vector<std::string> Path;  // empty for top-level items
    std::vector<ConfigItem> Items;

    // The first item whose key path is `fullPath` (exact, case-sensitive); null when there is
    // none, the path is empty or its first name is empty.
    const ConfigItem* FindKey(const std::vector<std::string>& fullPath) const;
};

}  // namespace Quenmark

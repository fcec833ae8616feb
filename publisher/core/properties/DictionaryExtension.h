#pragma once
// Dictionary helpers shared by the publisher's trackers and adapters. A null source (a null
// pointer) gives an empty result.

#include <map>
#include <optional>
#include <string>

#include "publisher/core/properties/PropertyValue.h"

namespace Quenmark {

struct DictionaryExtension {
    // A new dictionary with the same entries.
    template <class Map>
    static Map Copy(const Map* source) {
        return source ? *source : Map{};
    }

    // Every key and value as text (ToText of PropertyValue.h).
    static std::map<std::string, std::string> ToStringVals(const PropertyMap* source) {
        std::map<std::string, std::string> texts;
        if (!source) return texts;
        for (const auto& [key, value] : *source) texts.emplace(key, ToText(value));
        return texts;
    }

    // The value under `key` as text; none when the key is absent.
    static std::optional<std::string> TryGetString(const PropertyMap* source, const std::string& key) {
        if (!source) return std::nullopt;
        const auto it = source->find(key);
        if (it == source->end()) return std::nullopt;
        return ToText(it->second);
    }
};

}  // namespace Quenmark

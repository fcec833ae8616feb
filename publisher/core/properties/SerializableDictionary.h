#pragma once
// A dictionary that a JSON writer can store: two lists, `_keys` and `_values`, mirror it.
//
//   SerializableDictionary<std::string, int> counts;
//   counts.Dictionary()["gems"] = 3;
//   nlohmann::json json = counts;             // {"_keys":["gems"],"_values":[3]}
//   auto back = json.get<SerializableDictionary<std::string, int>>();
//
// Before writing, both lists are refilled from the dictionary in its order; after reading, the
// dictionary is refilled pair by pair up to the length of the shorter list (a repeated key keeps
// its last value). Reading JSON that is not such an object throws nlohmann::json's exceptions;
// callers of outside input catch them.

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quenmark {

template <class TKey, class TValue>
class SerializableDictionary {
public:
    std::map<TKey, TValue>& Dictionary() { return dictionary_; }
    const std::map<TKey, TValue>& Dictionary() const { return dictionary_; }

    // Clears this dictionary and adds every entry of `source` (nothing for null).
    template <class Map>
    void FromDictionary(const Map* source) {
        dictionary_.clear();
        if (!source) return;
        for (const auto& [key, value] : *source) dictionary_.insert_or_assign(key, value);
    }

    void OnBeforeSerialize() {
        keys_.clear();
        values_.clear();
        for (const auto& [key, value] : dictionary_) {
            keys_.push_back(key);
            values_.push_back(value);
        }
    }
    void OnAfterDeserialize() {
        dictionary_.clear();
        const size_t count = std::min(keys_.size(), values_.size());
        for (size_t i = 0; i < count; ++i) dictionary_.insert_or_assign(keys_[i], values_[i]);
    }

    friend void to_json(nlohmann::json& json, const SerializableDictionary& source) {
        SerializableDictionary copy = source;
        copy.OnBeforeSerialize();
        json = nlohmann::json{{"_keys", copy.keys_}, {"_values", copy.values_}};
    }
    friend void from_json(const nlohmann::json& json, SerializableDictionary& target) {
        target.keys_ = json.value("_keys", std::vector<TKey>{});
        target.values_ = json.value("_values", std::vector<TValue>{});
        target.OnAfterDeserialize();
    }

private:
    std::map<TKey, TValue> dictionary_;
    std::vector<TKey> keys_;
    std::vector<TValue> values_;
};

}  // namespace Quenmark

#pragma once
// A dictionary an asset can store: the engine writes and reads it as two parallel lists,
// `keyData` and `valueData`.
//
//   OnBeforeSerialize():  the lists are rebuilt from the entries (in enumeration order);
//   OnAfterDeserialize(): the entries are rebuilt from the lists, pairing them while both have
//                         an element (the longer list's extra elements are ignored); a key met
//                         twice keeps the later value.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::Models {

template <class TKey, class TValue>
class VantorSerializedDictionary : public std::unordered_map<TKey, TValue> {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    void OnAfterDeserialize() {
        this->clear();
        for (std::size_t i = 0; i < keyData.size() && i < valueData.size(); ++i)
            this->insert_or_assign(keyData[i], valueData[i]);
    }
};

}  // namespace BWK::Hollowmere::ECS::Code::Models

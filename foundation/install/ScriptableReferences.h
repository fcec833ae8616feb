#pragma once
// Reading fields that name other scriptable assets of the same set (ScriptableAssetSet.h), with
// the engine's asset reader:
//
//   void ReadSettings(hm::engine::AssetReader& reader) override {
//       maxPerFrame_ = reader.Int("maxPerFrame", 20);
//       dependencies_ = ReadReferences<ScriptableModule>(reader, "dependencies");   // asset names
//       abTesting_ = ReadReference<ScriptableModule>(reader, "abTestingModule");
//   }
//
// A reference is the referenced asset's name ("modules/AnalyticsModule"); the object is owned by
// the set and lives as long as it. A JSON null is a null reference (an empty slot), which the
// caller must expect. Every failure throws hm::engine::AssetException naming this asset and the
// field: not a name, no such asset, a referenced asset that cannot be loaded, or one of another type.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/SimpleTypeName.h"
#include "platform/engine/assets/AssetReader.h"

namespace Velloran::Install {

namespace detail {

// The asset `value` names (null for a JSON null), reported against `fieldPath`.
ScriptableAsset* ResolveReference(const hm::engine::AssetReader& reader, std::string_view fieldPath,
                                  const nlohmann::json& value);
// The elements of the array field `key` (missing: none), each resolved.
std::vector<ScriptableAsset*> ResolveReferences(const hm::engine::AssetReader& reader, std::string_view key);
[[noreturn]] void FailWrongType(const hm::engine::AssetReader& reader, std::string_view fieldPath,
                                const ScriptableAsset& asset, const std::string& expected);

template <class T>
T* Cast(const hm::engine::AssetReader& reader, std::string_view fieldPath, ScriptableAsset* asset) {
    if (asset == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(asset)) return typed;
    FailWrongType(reader, fieldPath, *asset, SimpleTypeName<T>());
}

}  // namespace detail

// The asset named by the field (null for a JSON null). A missing field is an error.
template <class T>
T* ReadReference(const hm::engine::AssetReader& reader, std::string_view key) {
    return detail::Cast<T>(reader, key, detail::ResolveReference(reader, key, reader.Raw(key)));
}

// As ReadReference, but a missing field gives null.
template <class T>
T* ReadOptionalReference(const hm::engine::AssetReader& reader, std::string_view key) {
    return reader.Has(key) ? ReadReference<T>(reader, key) : nullptr;
}

// The asset of that name, for names met inside a field the asset parses itself (a table's rows).
// No such asset: error naming `fieldPath` and the name.
inline ScriptableAsset& ResolveName(const hm::engine::AssetReader& reader, std::string_view fieldPath,
                                    const std::string& name) {
    return *detail::ResolveReference(reader, fieldPath, nlohmann::json(name));
}

// An array of asset names; null entries stay null. A missing field gives an empty list.
template <class T>
std::vector<T*> ReadReferences(const hm::engine::AssetReader& reader, std::string_view key) {
    const std::vector<ScriptableAsset*> assets = detail::ResolveReferences(reader, key);
    std::vector<T*> result;
    result.reserve(assets.size());
    for (size_t i = 0; i < assets.size(); ++i)
        result.push_back(detail::Cast<T>(reader, std::string(key) + "[" + std::to_string(i) + "]", assets[i]));
    return result;
}

}  // namespace Velloran::Install

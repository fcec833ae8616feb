#pragma once
// Strict typed reading of one scriptable asset's JSON document (see ScriptableAsset.h).
//
//   void ReadSettings(ScriptableReader& reader) override {
//       maxPerFrame_ = reader.Int("maxPerFrame", 20);
//       dependencies_ = reader.References<ScriptableModule>("dependencies");   // names of assets
//       abTesting_ = reader.Reference<ScriptableModule>("abTestingModule");
//   }
//
// Every failure throws ScriptableAssetException naming the asset and the field path. The reader
// remembers which fields were read; once the asset is built, any field nobody read is an error.
// Keys beginning with '_' are comments. References name other assets of the same set by asset
// name ("modules/AnalyticsModule"); the referenced object is owned by the set and lives as long
// as it. A JSON null is a null reference (an empty slot), which the caller must expect.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/SimpleTypeName.h"

namespace Velloran::Install {

class ScriptableAssetSet;

class ScriptableReader {
public:
    // A reader at the root of `document`; `assets` may be null when no references are read.
    ScriptableReader(std::string assetName, const nlohmann::json& document, ScriptableAssetSet* assets);

    const std::string& AssetName() const;
    // This node's path inside the asset ("" at the root).
    const std::string& Path() const;
    const nlohmann::json& Json() const;

    bool Has(std::string_view key) const;
    // Marks a field as read without reading it.
    void Skip(std::string_view key) const;

    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string fallback) const;
    bool Bool(std::string_view key) const;
    bool Bool(std::string_view key, bool fallback) const;
    int Int(std::string_view key) const;
    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, float fallback) const;
    double Double(std::string_view key, double fallback) const;
    std::vector<std::string> Strings(std::string_view key) const;  // missing: empty
    // The raw value, marked as read, for settings a module parses itself.
    const nlohmann::json& Raw(std::string_view key) const;

    ScriptableReader Object(std::string_view key) const;
    // The elements of an array of objects; a missing key gives an empty list.
    std::vector<ScriptableReader> Objects(std::string_view key) const;

    // The asset named by the field's string (null for a JSON null). Missing field: error.
    template <class T>
    T* Reference(std::string_view key) const {
        return Cast<T>(key, ResolveField(key));
    }
    // As Reference, but a missing field gives null.
    template <class T>
    T* OptionalReference(std::string_view key) const {
        return Has(key) ? Reference<T>(key) : nullptr;
    }
    // An array of asset names; null entries stay null. A missing field gives an empty list.
    template <class T>
    std::vector<T*> References(std::string_view key) const {
        std::vector<T*> result;
        const std::vector<ScriptableAsset*> assets = ResolveArray(key);
        result.reserve(assets.size());
        for (size_t i = 0; i < assets.size(); ++i)
            result.push_back(Cast<T>(std::string(key) + "[" + std::to_string(i) + "]", assets[i]));
        return result;
    }

    // The asset of that name in this reader's set, for names met inside a field this asset parses
    // itself (a table's rows). No such asset: error naming `fieldPath` and the name.
    ScriptableAsset* ResolveName(std::string_view fieldPath, const std::string& name) const {
        return Resolve(fieldPath, nlohmann::json(name));
    }

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    [[noreturn]] void FailHere(const std::string& message) const;
    std::string FieldPath(std::string_view key) const;

    // Throws for the first field of any node opened through this document that was never read.
    void CheckAllFieldsRead() const;

private:
    struct State;
    ScriptableReader(std::shared_ptr<State> state, size_t node);
    const nlohmann::json& Field(std::string_view key) const;  // throws when missing; marks as read
    const nlohmann::json* Find(std::string_view key) const;   // marks as read
    ScriptableReader Child(const nlohmann::json& json, std::string path) const;
    ScriptableAsset* ResolveField(std::string_view key) const;
    std::vector<ScriptableAsset*> ResolveArray(std::string_view key) const;
    ScriptableAsset* Resolve(std::string_view fieldPath, const nlohmann::json& value) const;

    template <class T>
    T* Cast(std::string_view fieldPath, ScriptableAsset* asset) const {
        if (asset == nullptr) return nullptr;
        if (T* typed = dynamic_cast<T*>(asset)) return typed;
        Fail(fieldPath, "asset '" + asset->Name() + "' is a '" + SimpleTypeName(typeid(*asset)) + "', not a '" +
                            SimpleTypeName<T>() + "'");
    }

    std::shared_ptr<State> state_;
    size_t node_;
};

}  // namespace Velloran::Install

#pragma once
// Strict typed reading of one JSON asset. Every failure throws `AssetException` naming the asset
// and the field path. The reader remembers which fields were read: `CheckAllFieldsRead` (called by
// the asset loader once the asset is built) rejects any field nobody read, so a misspelt field is
// an error rather than a silently ignored default. Keys beginning with '_' are comments.
//
// Vectors are JSON arrays ([x, y, z]); rotations are Euler degrees [x, y, z] or a quaternion
// [x, y, z, w]; colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
//
// This is the one reader of JSON assets: the engine's typed assets (`Asset<T>` references, loaded
// through the cache) and the asset families built above the engine, which hand the reader a
// reference loader of their own (`ReferenceLoader()`; the installer's scriptable assets, see
// foundation/install/ScriptableAssetSet.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace hm::engine {

class Assets;

// The loader of references that an asset family above the engine resolves itself; its readers
// find it through `AssetReader::ReferenceLoader()` and cast it to their own type.
class IAssetReferenceLoader {
public:
    virtual ~IAssetReferenceLoader() = default;
};

class AssetReader {
public:
    // A reader at the root of `document`. `assets` may be null when no references are read;
    // `references` is the family loader of the document, if any.
    AssetReader(std::string assetName, const nlohmann::json& document, Assets* assets,
                IAssetReferenceLoader* references = nullptr);

    const std::string& AssetName() const;
    // This node's path inside the asset ("" at the root).
    const std::string& Path() const;
    const nlohmann::json& Json() const;
    Assets* GetAssets() const;
    IAssetReferenceLoader* ReferenceLoader() const;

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
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback) const;
    glm::vec3 Vec3(std::string_view key) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;
    glm::quat Rotation(std::string_view key, glm::quat fallback) const;
    glm::vec4 Color(std::string_view key, glm::vec4 fallback) const;
    std::vector<std::string> Strings(std::string_view key) const;  // missing: empty
    std::vector<float> Floats(std::string_view key) const;         // missing: empty
    // The raw value, marked as read, for fields a reader parses itself. Missing: error.
    const nlohmann::json& Raw(std::string_view key) const;

    AssetReader Object(std::string_view key) const;
    std::optional<AssetReader> OptionalObject(std::string_view key) const;
    // The elements of an array of objects; a missing key gives an empty list.
    std::vector<AssetReader> Objects(std::string_view key) const;

    // The asset named by the field's string value, loaded through the asset cache. A missing or
    // malformed referenced asset is reported against this field.
    template <class T>
    std::shared_ptr<const T> Asset(std::string_view key) const;
    template <class T>
    std::shared_ptr<const T> OptionalAsset(std::string_view key) const {
        return Has(key) && !Json()[std::string(key)].is_null() ? Asset<T>(key) : nullptr;
    }

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    [[noreturn]] void FailHere(const std::string& message) const;
    std::string FieldPath(std::string_view key) const;

    // Throws for the first field of any node read through this document that was never read.
    void CheckAllFieldsRead() const;

private:
    struct Node;
    struct State;
    AssetReader(std::shared_ptr<State> state, size_t node);
    const nlohmann::json& Field(std::string_view key) const;  // throws when missing
    const nlohmann::json* Find(std::string_view key) const;   // marks as read
    AssetReader Child(const nlohmann::json& json, std::string path) const;
    [[noreturn]] void LoadFailed(std::string_view key, const std::exception& error) const;

    std::shared_ptr<State> state_;
    size_t node_;
};

}  // namespace hm::engine

#include "platform/engine/assets/Assets.h"

namespace hm::engine {

template <class T>
std::shared_ptr<const T> AssetReader::Asset(std::string_view key) const {
    const std::string name = String(key);
    if (!GetAssets()) Fail(key, "asset references cannot be read here");
    try {
        return GetAssets()->template Load<T>(name);
    } catch (const std::exception& error) {
        LoadFailed(key, error);
    }
}

}  // namespace hm::engine

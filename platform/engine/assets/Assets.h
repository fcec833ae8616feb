#pragma once
// Assets by name: JSON files under the assets folder, parsed once and cached.
//
// The asset "scenes/Logic" is the file <root>/scenes/Logic.json; a typed asset's document says
// its kind at the top ({"kind": "scene", ...}) and is built by the kind's loader (see Asset.h).
// `Load<T>` returns the cached object on later calls. A missing file, malformed JSON, a wrong kind
// or a bad field throws `AssetException` naming the asset (and the field); a failed load is not
// cached, so a fixed file loads on the next try. Tests and tools may also serve documents from
// memory (`AddDocument`), ahead of the folder.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AssetException.h"

namespace hm::engine {

class AssetReader;

class Assets {
public:
    explicit Assets(std::filesystem::path root);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path PathOf(std::string_view name) const;
    // Whether a document of that name was added or its file exists.
    bool Exists(std::string_view name) const;

    // The parsed document, cached.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view name);
    // Serves `document` as the asset `name` from now on, in place of any file or cached one
    // (typed assets already built from the old document stay as they are).
    void AddDocument(std::string name, nlohmann::json document);

    template <class T>
    std::shared_ptr<const T> Load(std::string_view name) {
        const std::string key(name);
        if (auto it = typed_.find(key); it != typed_.end()) {
            if (it->second.type != std::type_index(typeid(T)))
                throw AssetException(key, "kind", "is a '" + it->second.kind + "', not a '" +
                                                      std::string(T::kAssetKind) + "'");
            return std::static_pointer_cast<const T>(it->second.asset);
        }
        std::shared_ptr<T> asset = Build<T>(key);
        asset->SetName(key);
        typed_.insert_or_assign(key, Entry{std::type_index(typeid(T)), std::string(T::kAssetKind), asset});
        return asset;
    }

    // Drops every cached document and asset (held assets stay valid for their holders).
    void Clear();
    size_t CachedCount() const { return typed_.size(); }

private:
    struct Entry {
        std::type_index type;
        std::string kind;
        std::shared_ptr<const void> asset;
    };

    template <class T>
    std::shared_ptr<T> Build(const std::string& name);
    // Checks the document's "kind" against the loader's.
    void CheckKind(const std::string& name, const nlohmann::json& document, std::string_view kind) const;

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> documents_;
    std::unordered_map<std::string, Entry> typed_;
};

}  // namespace hm::engine

#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {

template <class T>
std::shared_ptr<T> Assets::Build(const std::string& name) {
    std::shared_ptr<const nlohmann::json> document = LoadJson(name);
    CheckKind(name, *document, T::kAssetKind);
    AssetReader reader(name, *document, this);
    reader.Skip("kind");
    std::shared_ptr<T> asset = T::FromAsset(reader);
    reader.CheckAllFieldsRead();
    return asset;
}

}  // namespace hm::engine

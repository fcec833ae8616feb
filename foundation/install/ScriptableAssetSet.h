#pragma once
// Loads scriptable assets (ScriptableAsset.h) by name and owns them.
//
//   auto set = ScriptableAssetSet::Create(FolderAssetSource(assetsDir));
//   std::shared_ptr<ScriptableCompositionRoot> root = set->TryLoad<ScriptableCompositionRoot>("CompositionRoot");
//
// An asset is a JSON object whose "type" is a name registered in ModuleRegistry; its name is the
// source's name for it ("modules/Analytics" is the file modules/Analytics.json of a folder
// source). Loading an asset loads every asset it refers to, once: two references to one name give
// one object, and references may form cycles. Pointers returned by Load share ownership of the
// whole set, so holding the composition root keeps every module alive.
//
// A malformed asset, an unknown type or a broken reference throws ScriptableAssetException naming
// the asset and field. A failed load adds nothing to the set, so a fixed file loads on the next try.
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/install/ScriptableAsset.h"

namespace hm::engine {
class Assets;
}

namespace Velloran::Install {

// The document of an asset name; nullopt when the source has no such asset. May throw
// ScriptableAssetException for an asset it cannot read.
using ScriptableAssetSource = std::function<std::optional<nlohmann::json>(const std::string& name)>;

// Reads <root>/<name>.json. Names that could climb out of the root are refused.
ScriptableAssetSource FolderAssetSource(std::filesystem::path root);
// Reads documents through the engine's asset cache; `assets` must outlive the source.
ScriptableAssetSource EngineAssetSource(hm::engine::Assets& assets);
// Serves documents from memory; for tests and tools.
ScriptableAssetSource MemoryAssetSource(std::map<std::string, nlohmann::json> documents);

class ScriptableAssetSet : public std::enable_shared_from_this<ScriptableAssetSet> {
public:
    static std::shared_ptr<ScriptableAssetSet> Create(ScriptableAssetSource source);

    // The asset of that name, loaded on first use; null when the source has none.
    std::shared_ptr<ScriptableAsset> TryLoad(const std::string& name);
    // As TryLoad; null too when the asset is not a T.
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& name) {
        std::shared_ptr<ScriptableAsset> asset = TryLoad(name);
        T* typed = dynamic_cast<T*>(asset.get());
        return typed ? std::shared_ptr<T>(asset, typed) : nullptr;
    }

    // For readers: the asset of that name, loading it when needed (possibly still reading its
    // fields, inside a cycle); null when the source has none.
    ScriptableAsset* Resolve(const std::string& name);

    size_t Count() const { return assets_.size(); }

private:
    explicit ScriptableAssetSet(ScriptableAssetSource source) : source_(std::move(source)) {}

    ScriptableAssetSource source_;
    std::map<std::string, std::unique_ptr<ScriptableAsset>, std::less<>> assets_;
    std::vector<std::string> loadedThisPass_;  // rolled back when a load fails
    int depth_ = 0;
};

}  // namespace Velloran::Install

#pragma once
// Loads scriptable assets (ScriptableAsset.h) by name and owns them.
//
//   hm::engine::Assets assets(assetsDir);   // usually the engine's
//   auto set = ScriptableAssetSet::Create(assets);
//   std::shared_ptr<ScriptableCompositionRoot> root = set->TryLoad<ScriptableCompositionRoot>("CompositionRoot");
//
// The documents come from the engine's assets (so "modules/Analytics" is the file
// modules/Analytics.json of the assets folder, or a document added in memory) and are read with
// the engine's asset reader; an asset is a JSON object whose "type" is a name registered in
// ModuleRegistry. Loading an asset loads every asset it refers to, once: two references to one
// name give one object, and references may form cycles. Pointers returned by TryLoad share
// ownership of the whole set, so holding the composition root keeps every module alive.
//
// A malformed asset, an unknown type or a broken reference throws hm::engine::AssetException
// naming the asset and field. A failed load adds nothing to the set, so a fixed file loads on the
// next try. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/install/ScriptableAsset.h"
#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {
class Assets;
}

namespace Velloran::Install {

class ScriptableAssetSet final : public hm::engine::IAssetReferenceLoader,
                                 public std::enable_shared_from_this<ScriptableAssetSet> {
public:
    // `assets` must outlive the set.
    static std::shared_ptr<ScriptableAssetSet> Create(hm::engine::Assets& assets);

    // The asset of that name, loaded on first use; null when there is no such document.
    std::shared_ptr<ScriptableAsset> TryLoad(const std::string& name);
    // As TryLoad; null too when the asset is not a T.
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& name) {
        std::shared_ptr<ScriptableAsset> asset = TryLoad(name);
        T* typed = dynamic_cast<T*>(asset.get());
        return typed ? std::shared_ptr<T>(asset, typed) : nullptr;
    }

    // For readers: the asset of that name, loading it when needed (possibly still reading its
    // fields, inside a cycle); null when there is no such document.
    ScriptableAsset* Resolve(const std::string& name);

    hm::engine::Assets& Documents() const { return assets_; }
    size_t Count() const { return byName_.size(); }

private:
    explicit ScriptableAssetSet(hm::engine::Assets& assets) : assets_(assets) {}

    hm::engine::Assets& assets_;
    std::map<std::string, std::unique_ptr<ScriptableAsset>, std::less<>> byName_;
    std::vector<std::string> loadedThisPass_;  // rolled back when a load fails
    int depth_ = 0;
};

}  // namespace Velloran::Install

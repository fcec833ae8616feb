/*
 * Loads assets by name and keeps each under its full name, so a repeated request finds the same
 * object. `Resolve` does the work and is re-entered through the reader whenever an asset names
 * another one. `depth_` and `loadedThisPass_` tie those nested calls into one pass that succeeds
 * or is undone as a whole.
 */
#include "foundation/install/ScriptableAssetSet.h"

#include "foundation/install/ModuleRegistry.h"
#include "platform/engine/assets/Assets.h"

namespace Velloran::Install {

void ScriptableAsset::ReadFields(hm::engine::AssetReader&) {}

std::shared_ptr<ScriptableAssetSet> ScriptableAssetSet::Create(hm::engine::Assets& assets) {
    return std::shared_ptr<ScriptableAssetSet>(new ScriptableAssetSet(assets));
}

std::shared_ptr<ScriptableAsset> ScriptableAssetSet::TryLoad(const std::string& name) {
    ScriptableAsset* asset = Resolve(name);
    // The aliasing constructor points at the asset but counts references on the set.
    // `shared_from_this` needs the set to be held by a `shared_ptr`, which `Create` ensures.
    return asset ? std::shared_ptr<ScriptableAsset>(shared_from_this(), asset) : nullptr;
}

ScriptableAsset* ScriptableAssetSet::Resolve(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second.get();
    if (!assets_.Exists(name)) return nullptr;

    ++depth_;
    try {
        const std::shared_ptr<const nlohmann::json> document = assets_.LoadJson(name);
        // Passing `this` lets the reader resolve references through this same set.
        hm::engine::AssetReader reader(name, *document, &assets_, this);
        const std::string type = reader.String("type");
        std::unique_ptr<ScriptableAsset> created = ModuleRegistry::Create(type);
        if (!created) reader.Fail("type", "no asset type '" + type + "' is registered");
        const size_t slash = name.rfind('/');
        // "modules/Analytics" has its slash at 7, so the name is the text from 8 on, "Analytics";
        // without a slash the whole name is used.
        created->SetName(slash == std::string::npos ? name : name.substr(slash + 1));
        ScriptableAsset* asset = created.get();
        // In the set before its fields are read, so references back to it resolve.
        byName_.emplace(name, std::move(created));
        loadedThisPass_.push_back(name);
        asset->ReadFields(reader);
        reader.CheckAllFieldsRead();
        if (--depth_ == 0) loadedThisPass_.clear();
        return asset;
    } catch (...) {
        // Only the outermost call undoes the pass. If A names B and B fails, B's call leaves both
        // in the map, because A is still inside its `ReadFields`; A's call then erases both.
        // Assets that loaded well in the pass go too, as they may point at a failed one.
        if (--depth_ == 0) {
            for (const std::string& loaded : loadedThisPass_) byName_.erase(loaded);
            loadedThisPass_.clear();
        }
        throw;
    }
}

}  // namespace Velloran::Install

#pragma once
// The base of every asset the game creates from JSON by type name: installer modules, the
// composition root, table models, identity assets.
//
//   class PreloadUIModule : public ScriptableModule { ... };        // derives from ScriptableAsset
//   ModuleRegistry::Register<PreloadUIModule>("PreloadUIModule");   // makes "type" resolvable
//
// An asset is built empty, given its name, and then reads its own fields (`ReadFields`) with the
// engine's asset reader; fields naming other scriptable assets are read with the helpers of
// ScriptableReferences.h. Unlike the engine's immutable assets these are mutable objects (modules
// keep state for the run); an asset set (ScriptableAssetSet.h) owns them. `Name()` is the last
// part of the asset name, so "modules/AnalyticsModule" is called "AnalyticsModule" in every message.

#include <string>

namespace hm::engine {
class AssetReader;
}

namespace Velloran::Install {

class ScriptableAsset {
public:
    ScriptableAsset() = default;
    virtual ~ScriptableAsset() = default;
    ScriptableAsset(const ScriptableAsset&) = delete;
    ScriptableAsset& operator=(const ScriptableAsset&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Reads the asset's own fields. Every field of the document must be read (or skipped): an
    // unread field is reported as an error, so a misspelt setting never passes silently. A
    // referenced asset may still be reading its own fields (references can form cycles).
    virtual void ReadFields(hm::engine::AssetReader& reader);

private:
    std::string name_;
};

}  // namespace Velloran::Install

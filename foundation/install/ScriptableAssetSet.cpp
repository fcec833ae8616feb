#include "foundation/install/ScriptableAssetSet.h"

#include <fstream>
#include <sstream>

#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetException.h"
#include "foundation/install/ScriptableReader.h"
#include "platform/engine/assets/Assets.h"

namespace Velloran::Install {

namespace {

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
           name.find('\\') == std::string::npos;
}

}  // namespace

ScriptableAssetSource FolderAssetSource(std::filesystem::path root) {
    return [root = std::move(root)](const std::string& name) -> std::optional<nlohmann::json> {
        if (!IsSafeName(name)) throw ScriptableAssetException(name, "", "is not a valid asset name");
        const std::filesystem::path path = root / (name + ".json");
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        std::ifstream file(path, std::ios::binary);
        if (!file) throw ScriptableAssetException(name, "", "cannot open " + path.string());
        std::ostringstream text;
        text << file.rdbuf();
        nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
        if (document.is_discarded()) throw ScriptableAssetException(name, "", "malformed JSON in " + path.string());
        return document;
    };
}

ScriptableAssetSource EngineAssetSource(hm::engine::Assets& assets) {
    return [&assets](const std::string& name) -> std::optional<nlohmann::json> {
        if (!IsSafeName(name)) throw ScriptableAssetException(name, "", "is not a valid asset name");
        if (!assets.Exists(name)) return std::nullopt;
        return *assets.LoadJson(name);
    };
}

ScriptableAssetSource MemoryAssetSource(std::map<std::string, nlohmann::json> documents) {
    return [documents = std::move(documents)](const std::string& name) -> std::optional<nlohmann::json> {
        auto it = documents.find(name);
        if (it == documents.end()) return std::nullopt;
        return it->second;
    };
}

std::shared_ptr<ScriptableAssetSet> ScriptableAssetSet::Create(ScriptableAssetSource source) {
    return std::shared_ptr<ScriptableAssetSet>(new ScriptableAssetSet(std::move(source)));
}

std::shared_ptr<ScriptableAsset> ScriptableAssetSet::TryLoad(const std::string& name) {
    ScriptableAsset* asset = Resolve(name);
    return asset ? std::shared_ptr<ScriptableAsset>(shared_from_this(), asset) : nullptr;
}

ScriptableAsset* ScriptableAssetSet::Resolve(const std::string& name) {
    if (auto it = assets_.find(name); it != assets_.end()) return it->second.get();
    std::optional<nlohmann::json> document = source_ ? source_(name) : std::nullopt;
    if (!document) return nullptr;

    ++depth_;
    try {
        ScriptableReader reader(name, *document, this);
        const std::string type = reader.String("type");
        std::unique_ptr<ScriptableAsset> created = ModuleRegistry::Create(type);
        if (!created) reader.Fail("type", "no asset type '" + type + "' is registered");
        const size_t slash = name.rfind('/');
        created->SetName(slash == std::string::npos ? name : name.substr(slash + 1));
        ScriptableAsset* asset = created.get();
        // In the set before its fields are read, so references back to it resolve.
        assets_.emplace(name, std::move(created));
        loadedThisPass_.push_back(name);
        asset->ReadFields(reader);
        reader.CheckAllFieldsRead();
        if (--depth_ == 0) loadedThisPass_.clear();
        return asset;
    } catch (...) {
        if (--depth_ == 0) {
            for (const std::string& loaded : loadedThisPass_) assets_.erase(loaded);
            loadedThisPass_.clear();
        }
        throw;
    }
}

}  // namespace Velloran::Install

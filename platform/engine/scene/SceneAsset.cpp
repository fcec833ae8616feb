/*
 * Turns a scene document into an asset that holds the JSON and an object count, without building
 * objects.
 */
#include "platform/engine/scene/SceneAsset.h"

#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {
namespace {

// Counts entries at each depth and passes over malformed ones without failing: a root with two
// children gives 3, a non-array gives 0.
size_t CountObjects(const nlohmann::json& entries) {
    size_t n = 0;
    if (!entries.is_array()) return 0;
    for (const auto& e : entries) {
        if (!e.is_object()) continue;
        ++n;
        if (auto it = e.find("children"); it != e.end()) n += CountObjects(*it);
    }
    return n;
}

}  // namespace

std::shared_ptr<SceneAsset> SceneAsset::FromAsset(AssetReader& reader) {
    auto asset = std::make_shared<SceneAsset>();
    if (!reader.Has("objects")) reader.Fail("objects", "missing");
    const nlohmann::json& objects = reader.Json().at("objects");
    if (!objects.is_array()) reader.Fail("objects", "expected an array of objects");
    // Marks the field as handled, since the entries are read only when the scene loads.
    reader.Skip("objects");
    asset->document_ = reader.Json();
    asset->objectCount_ = CountObjects(objects);
    return asset;
}

}  // namespace hm::engine

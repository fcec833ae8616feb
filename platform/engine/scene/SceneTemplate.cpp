#include "platform/engine/scene/SceneTemplate.h"

#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {

std::shared_ptr<SceneTemplate> SceneTemplate::FromAsset(AssetReader& reader) {
    auto asset = std::make_shared<SceneTemplate>();
    asset->document_ = reader.Json();
    // The fields are read when the template is built; see ObjectBuilder.
    for (auto it = reader.Json().begin(); it != reader.Json().end(); ++it) reader.Skip(it.key());
    return asset;
}

}  // namespace hm::engine

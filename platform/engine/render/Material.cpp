/*
 * Builds a material from its asset's "color" field, passing opaque white as the default.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {

std::shared_ptr<Material> Material::FromAsset(AssetReader& reader) {
    return std::make_shared<Material>(reader.Color("color", glm::vec4(1.0f)));
}

}  // namespace hm::engine

#pragma once
// A material asset (kind "material"): the colour a renderer draws with.
//   { "kind": "material", "color": [0.4, 0.6, 0.3] }

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {

class AssetReader;

class Material final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "material";
    static std::shared_ptr<Material> FromAsset(AssetReader& reader);

    explicit Material(glm::vec4 color = glm::vec4(1.0f)) : color_(color) {}
    glm::vec4 Color() const { return color_; }

private:
    glm::vec4 color_;
};

}  // namespace hm::engine

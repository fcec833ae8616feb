#pragma once
// Plays baked animations on a mesh renderer: `Play` writes the animation's two shader
// properties (MeshAnimationAssetExtensions) into the renderer's property block, keeping what
// else the block holds. When created it prepares the renderer's shared mesh (MeshCache).
// Without a renderer or an asset, playing does nothing.
// Asset fields: "meshRenderer" (object path to the Renderer), "meshAnimation" (asset name).

#include <memory>
#include <optional>
#include <string_view>

#include "foundation/meshanimation/MeshAnimationAsset.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Velloran::MeshAnimation {

class MeshAnimator : public hm::engine::Component {
public:
    hm::engine::Ref<hm::engine::Renderer> meshRenderer;
    std::shared_ptr<const MeshAnimationAsset> meshAnimation;

    void Play(std::string_view animationName, float speed, std::optional<float> normalizedTime = std::nullopt);

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;

private:
    hm::engine::MaterialPropertyBlock block_;
};

}  // namespace Velloran::MeshAnimation

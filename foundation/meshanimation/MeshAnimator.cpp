/*
 * Connects a renderer and a mesh animation asset: Load fills both references, Awake prepares the
 * mesh, and Play updates the renderer's property block.
 */
#include "foundation/meshanimation/MeshAnimator.h"

#include "foundation/meshanimation/MeshAnimationAssetExtensions.h"
#include "foundation/meshanimation/MeshCache.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace Velloran::MeshAnimation {

void MeshAnimator::Load(hm::engine::ComponentReader& reader) {
    reader.ComponentRef("meshRenderer", meshRenderer);
    meshAnimation = reader.OptionalAsset<MeshAnimationAsset>("meshAnimation");
}

void MeshAnimator::Awake() {
    hm::engine::Renderer* renderer = meshRenderer.Get();
    if (renderer == nullptr) return;
    // The MeshFilter is looked up from the renderer, not from this component; without a filter or
    // mesh there is nothing to prepare.
    if (auto* holder = renderer->GetComponent<hm::engine::MeshFilter>(); holder && holder->SharedMesh())
        MeshCache::GenerateSecondaryUv(*holder->SharedMesh());
}

void MeshAnimator::Play(std::string_view animationName, float speed, std::optional<float> normalizedTime) {
    hm::engine::Renderer* renderer = meshRenderer.Get();
    if (renderer == nullptr || meshAnimation == nullptr) return;
    // Fetched anew on each call, so that values set elsewhere since the last Play are not
    // overwritten with stale ones, and the running time is there for a call without
    // normalizedTime.
    renderer->GetPropertyBlock(block_);
    MeshAnimationAssetExtensions::Play(*meshAnimation, block_, animationName, speed, normalizedTime);
    renderer->SetPropertyBlock(block_);
}

}  // namespace Velloran::MeshAnimation

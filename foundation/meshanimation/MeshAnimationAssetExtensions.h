#pragma once
// Playing a baked animation: two material properties for the vertex-animation shader.
//   "_AnimTime" = (start frame, length in frames, speed / max(length in seconds, 0.01), time value)
//   "_AnimLoop" = 1 when the animation loops, else 0
// The time value is the engine's time since the scene loaded plus clamp(normalizedTime, 0, 1) x
// length in seconds; without `normalizedTime` it is the one the block already holds, so the new
// animation keeps the running clock. A name the asset lacks (exact match) changes nothing.
// Allocates nothing once the block holds both properties.

#include <optional>
#include <string_view>

#include "foundation/meshanimation/MeshAnimationAsset.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace Velloran::MeshAnimation {

class MeshAnimationAssetExtensions {
public:
    static constexpr const char* kAnimTimeProperty = "_AnimTime";
    static constexpr const char* kAnimLoopProperty = "_AnimLoop";
    static constexpr float kMinDuration = 0.01f;  // seconds

    // `timeSinceSceneLoad` is the engine's (Time::TimeSinceSceneLoad) at the call.
    static void Play(const MeshAnimationAsset& asset, hm::engine::MaterialPropertyBlock& block,
                     std::string_view animationName, float speed, std::optional<float> normalizedTime,
                     float timeSinceSceneLoad);
    // The same with the running engine's time.
    static void Play(const MeshAnimationAsset& asset, hm::engine::MaterialPropertyBlock& block,
                     std::string_view animationName, float speed, std::optional<float> normalizedTime = std::nullopt);
};

}  // namespace Velloran::MeshAnimation

/*
 * Starts a baked animation by writing its frame run, rate and time into a material property block.
 * The shorter Play only fetches the engine's time and forwards to the longer one, which does the
 * work. No playback state is kept here: the running time lives in the block, in the w component of
 * the time property.
 */
#include "foundation/meshanimation/MeshAnimationAssetExtensions.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Velloran::MeshAnimation {
namespace {

// Looked up once: the block's keys are these strings.
const std::string& AnimTime() {
    static const std::string name = MeshAnimationAssetExtensions::kAnimTimeProperty;
    return name;
}
const std::string& AnimLoop() {
    static const std::string name = MeshAnimationAssetExtensions::kAnimLoopProperty;
    return name;
}

}  // namespace

void MeshAnimationAssetExtensions::Play(const MeshAnimationAsset& asset, hm::engine::MaterialPropertyBlock& block,
                                        std::string_view animationName, float speed,
                                        std::optional<float> normalizedTime, float timeSinceSceneLoad) {
    const MeshAnimationAsset::AnimationData* found = nullptr;
    // With duplicate names the first entry wins.
    for (const MeshAnimationAsset::AnimationData& data : asset.animationData) {
        if (data.name == animationName) {
            found = &data;
            break;
        }
    }
    if (found == nullptr) return;
    const float duration = std::max(found->lengthSeconds, kMinDuration);
    // For a 2 s animation at speed 1, normalizedTime 0.5 and scene time 10, the time is 10 + 0.5 *
    // 2 = 11 and the rate 1 / 2 = 0.5. The old w must be read before SetVector below replaces it.
    const float time = normalizedTime
                           ? timeSinceSceneLoad + std::clamp(*normalizedTime, 0.0f, 1.0f) * found->lengthSeconds
                           : block.GetVector(AnimTime()).w;
    block.SetFloat(AnimLoop(), found->looping ? 1.0f : 0.0f);
    block.SetVector(AnimTime(), glm::vec4(found->startFrame, found->lengthFrames, speed / duration, time));
}

void MeshAnimationAssetExtensions::Play(const MeshAnimationAsset& asset, hm::engine::MaterialPropertyBlock& block,
                                        std::string_view animationName, float speed,
                                        std::optional<float> normalizedTime) {
    // The engine is asked only when a normalizedTime is given; otherwise the 0 is passed on but
    // not used.
    const float now =
        normalizedTime ? static_cast<float>(hm::engine::Engine::Instance().GetTime().TimeSinceSceneLoad()) : 0.0f;
    Play(asset, block, animationName, speed, normalizedTime, now);
}

}  // namespace Velloran::MeshAnimation

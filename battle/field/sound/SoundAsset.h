#pragma once
// A sound the game plays once: it picks its clip and names the vibration that goes with it.
//
//   {"type": "SingleSoundAsset", "sound": "sounds/Zombie_Rise", "vibration": "None"}
//   {"type": "ArraySoundAsset", "sound": ["sounds/Hit_1", "sounds/Hit_2"], "vibration": "Tap"}
//
// "sound" names audio clip assets (kind "audioClip"); "vibration" is "None" (default),
// "Explosion" or "Tap". An ArraySoundAsset plays a uniformly random one of its clips (the
// injectable random); an empty array plays nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/install/ScriptableAsset.h"
#include "platform/engine/audio/AudioClip.h"

namespace BWK::Hollowmere::Scripts {

class SoundAsset : public Velloran::Install::ScriptableAsset {
public:
    enum class VibrationType : std::int32_t { None = 0, Explosion = 1, Tap = 2 };
    using ClipPtr = std::shared_ptr<const hm::engine::AudioClip>;

    VibrationType vibration = VibrationType::None;

    // The clip to play now; null when there is none.
    virtual ClipPtr GetClip() const = 0;

    void ReadFields(hm::engine::AssetReader& reader) override;
};

class SingleSoundAsset final : public SoundAsset {
public:
    ClipPtr sound;

    ClipPtr GetClip() const override { return sound; }
    void ReadFields(hm::engine::AssetReader& reader) override;
};

class ArraySoundAsset final : public SoundAsset {
public:
    std::vector<ClipPtr> sound;

    ClipPtr GetClip() const override;
    void ReadFields(hm::engine::AssetReader& reader) override;
};

}  // namespace BWK::Hollowmere::Scripts

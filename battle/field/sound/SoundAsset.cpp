/*
 * Reads sound assets and picks the clip to play. The base reads the vibration, and each derived
 * type calls it first, then reads its own clips.
 */
#include "battle/field/sound/SoundAsset.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/assets/Assets.h"

namespace BWK::Hollowmere::Scripts {

void SoundAsset::ReadFields(hm::engine::AssetReader& reader) {
    const std::string kind = reader.String("vibration", "None");
    if (kind == "None")
        vibration = VibrationType::None;
    else if (kind == "Explosion")
        vibration = VibrationType::Explosion;
    else if (kind == "Tap")
        vibration = VibrationType::Tap;
    else
        reader.Fail("vibration", "expected \"None\", \"Explosion\" or \"Tap\", found \"" + kind + "\"");
}

void SingleSoundAsset::ReadFields(hm::engine::AssetReader& reader) {
    SoundAsset::ReadFields(reader);
    sound = reader.Asset<hm::engine::AudioClip>("sound");
}

void ArraySoundAsset::ReadFields(hm::engine::AssetReader& reader) {
    SoundAsset::ReadFields(reader);
    // Reading again replaces the clips instead of adding to them.
    sound.clear();
    for (const std::string& name : reader.Strings("sound")) {
        // Checked per name, so an empty list needs no asset source.
        if (!reader.GetAssets()) reader.Fail("sound", "asset references cannot be read here");
        sound.push_back(reader.GetAssets()->Load<hm::engine::AudioClip>(name));
    }
}

SoundAsset::ClipPtr ArraySoundAsset::GetClip() const {
    // There is no index to draw from an empty list.
    if (sound.empty()) return nullptr;
    return sound[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(sound.size())))];
}

}  // namespace BWK::Hollowmere::Scripts

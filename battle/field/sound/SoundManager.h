#pragma once
// The one player of one-shot sounds: plays a sound asset's clip through its audio source when
// sound is on, then asks the vibrator for the asset's vibration (Tap 20 ms, Explosion 200 ms)
// when vibration is on. The newest sound manager wins: when one awakes, an older one's object is
// destroyed. While it lives it is also the player of the presentation helpers' named sounds
// (OneShotSound), which it resolves in the game's asset set.
//
//   {"type": "SoundManager", "audioSource": "", "soundEnabled": "globals/SoundEnabled",
//    "vibrationEnabled": "globals/VibrationEnabled"}
//
// "audioSource" is the object path of its AudioSource (an AudioSource is added to its own object
// when left out). The two settings are global bool variables of the asset set; a setting left
// out (or with no asset set, in tests that do not hand one over) counts as on. Main thread only.

#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::Scripts {

class SoundAsset;

class SoundManager final : public hm::engine::Component {
public:
    static constexpr int kTapMilliseconds = 20;
    static constexpr int kExplosionMilliseconds = 200;

    // The live sound manager, or null.
    static SoundManager* Instance();

    void PlayOneShotSound(const SoundAsset& sound);
    void PlayOneShotSound(const hm::engine::AudioClip& clip);
    bool IsVibration() const;
    bool IsSound() const;

    // Tests: the settings instead of the named globals (null: on).
    void SetSettings(Skerrow::Globals::GlobalVariableBool* soundEnabled, Skerrow::Globals::GlobalVariableBool* vibrationEnabled);
    hm::engine::AudioSource* AudioSource() const { return audioSource_.Get(); }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    hm::engine::Ref<hm::engine::AudioSource> audioSource_;
    std::string soundEnabledName_, vibrationEnabledName_;
    Skerrow::Globals::GlobalVariableBool* soundEnabled_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* vibrationEnabled_ = nullptr;
};

}  // namespace BWK::Hollowmere::Scripts

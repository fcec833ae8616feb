#pragma once
// A sound player on a scene object, over the engine's audio device: `Play` plays its clip (once
// or looping), `PlayOneShot` plays any clip once on top without touching the main clip, `Stop`
// ends the main clip. Disabling the component stops its main clip.
// Asset fields: "clip" (asset name, optional), "volume" (1), "loop" (false), "playOnAwake" (false),
// "mute" (false).

#include <memory>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/scene/Component.h"

namespace hm::engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }

    void Play();
    void Stop();
    bool IsPlaying() const;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    void Load(ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale = 1.0f) const { return mute_ ? 0.0f : volume_ * scale; }

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    int voice_ = 0;
};

}  // namespace hm::engine

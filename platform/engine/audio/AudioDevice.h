#pragma once
// The sound output behind audio sources. `SilentAudioDevice` (headless, and the fallback when no
// sound device opens) plays nothing but records every request and keeps voices "playing" for
// their clip's length of real time; `MixerAudioDevice` plays through SDL2_mixer.

#include <memory>
#include <string>

namespace hm::engine {

class AudioClip;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual std::string Name() const = 0;

    // Starts a voice; returns its id (> 0), or 0 when the clip cannot be played.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Once per frame with the frame's real duration.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace hm::engine

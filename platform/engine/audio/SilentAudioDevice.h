#pragma once
// The audio device that makes no sound: it records each request, so tests can see what was
// played, and reports a voice as playing until its clip's length of real time has passed
// (a looping voice until stopped).

#include <string>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"

namespace hm::engine {

class SilentAudioDevice final : public IAudioDevice {
public:
    struct Played {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        int voice = 0;
    };

    std::string Name() const override { return "silent"; }
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void Update(double realSeconds) override;

    const std::vector<Played>& History() const { return history_; }
    int StopCount() const { return stops_; }

private:
    struct Voice {
        int id = 0;
        double remaining = 0.0;  // seconds
        bool loop = false;
        float volume = 1.0f;
    };

    std::vector<Voice> voices_;
    std::vector<Played> history_;
    int nextVoice_ = 1;
    int stops_ = 0;
};

}  // namespace hm::engine

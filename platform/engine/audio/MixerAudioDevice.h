#pragma once
// The audio device that plays through SDL2_mixer: each clip's file is decoded once and kept;
// voices are mixer channels. `TryOpen` returns nullptr (with the reason) when no sound output
// opens, and the engine then falls back to the silent device.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace hm::engine {

class MixerAudioDevice final : public IAudioDevice {
public:
    static constexpr int kChannels = 32;
    static constexpr int kFrequency = 44100;  // Hz

    static std::unique_ptr<MixerAudioDevice> TryOpen(std::string& error);
    ~MixerAudioDevice() override;

    std::string Name() const override { return "mixer"; }
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void Update(double) override {}

private:
    MixerAudioDevice() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(int voice) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);  // the voice each channel plays
    int nextVoice_ = 1;
};

}  // namespace hm::engine

/*
 * Opens SDL's audio, then maps voice ids onto mixer channels. Play loads or reuses the clip's
 * chunk, takes a free channel and writes a fresh id into channelVoice_; the other voice calls look
 * the id up there through ChannelOf. An id whose channel has gone to a newer sound matches
 * nothing, so it cannot affect that sound.
 */
#include "platform/engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/audio/AudioClip.h"

namespace hm::engine {

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::TryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the sound output (") + Mix_GetError() + ")";
        // Undoes the SDL_InitSubSystem above, as there is no device object yet whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels are halted before their chunks are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) {
    const std::string file = clip.File().string();
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) core::Log::Error("Audio", "Cannot play '" + clip.Name() + "': " + Mix_GetError());
    chunks_[file] = chunk;  // a failed file is not tried again every time
    return chunk;
}

int MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    // Set after the start because the channel is not known before; 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    const int voice = nextVoice_++;
    channelVoice_[static_cast<size_t>(channel)] = voice;
    return voice;
}

int MixerAudioDevice::ChannelOf(int voice) const {
    // Channels without a voice hold 0, so looking up voice 0 would match one of them.
    if (voice <= 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void MixerAudioDevice::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
}

bool MixerAudioDevice::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    // A channel keeps its id after its sound ends by itself, so the mixer is asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace hm::engine

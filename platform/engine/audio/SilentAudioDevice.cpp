/*
 * Imitates playback by keeping a list of voices with the seconds they have left. Play adds a
 * voice, Stop and Update remove it, and IsPlaying just looks for its id, so time passes for a
 * voice only when Update is called.
 */
#include "platform/engine/audio/SilentAudioDevice.h"

#include <algorithm>

#include "platform/engine/audio/AudioClip.h"

namespace hm::engine {

int SilentAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    const int id = nextVoice_++;
    history_.push_back(Played{clip.Name(), volume, loop, id});
    voices_.push_back(Voice{id, clip.Length(), loop, volume});
    return id;
}

void SilentAudioDevice::Stop(int voice) {
    const auto before = voices_.size();
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    // Stopping an unknown or already ended voice is not counted.
    if (voices_.size() != before) ++stops_;
}

bool SilentAudioDevice::IsPlaying(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioDevice::SetVolume(int voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

void SilentAudioDevice::Update(double realSeconds) {
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= realSeconds;
    // A clip of length 0 still counts as playing until the first Update after it starts.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

}  // namespace hm::engine

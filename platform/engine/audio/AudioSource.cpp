/*
 * Plays a component's clip through the engine's audio device and remembers the main clip's voice
 * id, where 0 means none. Play, Stop, SetVolume and IsPlaying work through that id.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ && Engine::Current()) Engine::Current()->AudioDevice().SetVolume(voice_, EffectiveVolume());
}

// Muting leaves volume_ alone; sending it again silences the running voice or brings it back to
// its volume.
void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    SetVolume(volume_);
}

void AudioSource::Play() {
    // Ends the previous voice first; its id is about to be overwritten, and it could then no
    // longer be stopped from here.
    Stop();
    if (!clip_) return;
    voice_ = Engine::Instance().AudioDevice().Play(*clip_, EffectiveVolume(), loop_);
}

void AudioSource::Stop() {
    if (voice_ && Engine::Current()) Engine::Current()->AudioDevice().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    return voice_ && Engine::Current() && Engine::Current()->AudioDevice().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    // The returned id is dropped, so Stop and later volume or mute changes do not reach this
    // sound.
    Engine::Instance().AudioDevice().Play(clip, EffectiveVolume(std::clamp(volumeScale, 0.0f, 1.0f)), false);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Load(ComponentReader& reader) {
    if (reader.Has("clip")) clip_ = reader.Asset<AudioClip>("clip");
    volume_ = std::clamp(reader.Float("volume", volume_), 0.0f, 1.0f);
    loop_ = reader.Bool("loop", loop_);
    playOnAwake_ = reader.Bool("playOnAwake", playOnAwake_);
    mute_ = reader.Bool("mute", mute_);
}

}  // namespace hm::engine

#pragma once
// Keeps the music player in step with the music setting: each frame, when the player's playing
// state differs from the setting, it starts (setting on) or stops (setting off) the player.
// The setting is the settings menu module's music flag, which that module installs as the
// source at start-up; without a source the player is left alone.
// Asset fields: "audioSource" (object path to the AudioSource).

#include <functional>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::Scripts {

class MusicSwitcher : public hm::engine::Component {
public:
    hm::engine::Ref<hm::engine::AudioSource> audioSource;

    static void SetMusicEnabledSource(std::function<bool()> source);
    static void ResetForTests();

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Update() override;
};

}  // namespace BWK::Hollowmere::Scripts

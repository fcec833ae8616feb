/*
 * Turns flags raised from outside into single sound calls, polled once per frame.
 */
#include "foundation/presentation/PlaySoundOnChestOpen.h"

#include "foundation/presentation/OneShotSound.h"
#include "platform/engine/scene/ComponentReader.h"

void PlaySoundOnChestOpen::Load(hm::engine::ComponentReader& reader) {
    dropSound = reader.String("dropSound", "");
    openSound = reader.String("openSound", "");
}

void PlaySoundOnChestOpen::Update() {
    using BWK::Hollowmere::Scripts::OneShotSound;
    if (playDropSound) {
        OneShotSound::Play(dropSound);
        // Cleared after playing so the next frame stays silent; raising the flag repeatedly
        // between two updates still gives one sound.
        playDropSound = false;
    }
    if (playOpenSound) {
        OneShotSound::Play(openSound);
        playOpenSound = false;
    }
}

/*
 * Ties a click subscription to the behaviour's lifetime.
 */
#include "foundation/presentation/PlaySoundOnClick.h"

#include "foundation/presentation/OneShotSound.h"

namespace BWK::Hollowmere::Scripts {

PlaySoundOnClick::~PlaySoundOnClick() {
    // The handler captures `this`, so it must not outlive the behaviour. A zero token means Start
    // never subscribed.
    if (button != nullptr && connection_) button->OnClick().Unsubscribe(connection_);
}

void PlaySoundOnClick::Start() {
    if (button == nullptr) return;
    connection_ = button->OnClick().Subscribe([this] { OneShotSound::Play(sound); });
}

}  // namespace BWK::Hollowmere::Scripts

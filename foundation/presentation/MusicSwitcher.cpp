/*
 * Polls one shared setting source each frame and corrects the audio player when it disagrees.
 */
#include "foundation/presentation/MusicSwitcher.h"

#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::Scripts {
namespace {

// One source serves all instances; as a function-local static it exists before its first use.
std::function<bool()>& Source() {
    static std::function<bool()> source;
    return source;
}

}  // namespace

void MusicSwitcher::SetMusicEnabledSource(std::function<bool()> source) { Source() = std::move(source); }
void MusicSwitcher::ResetForTests() { Source() = nullptr; }

void MusicSwitcher::Load(hm::engine::ComponentReader& reader) { reader.ComponentRef("audioSource", audioSource); }

void MusicSwitcher::Update() {
    hm::engine::AudioSource* player = audioSource.Get();
    // Calling an empty std::function would throw.
    if (player == nullptr || !Source()) return;
    const bool enabled = Source()();
    // Avoids calling Play or Stop every frame; a player that stopped by itself is started again
    // while the setting is on.
    if (player->IsPlaying() == enabled) return;
    if (enabled)
        player->Play();
    else
        player->Stop();
}

}  // namespace BWK::Hollowmere::Scripts

/*
 * Forwards a sound asset's name to a single replaceable player function shared by the whole
 * program.
 */
#include "foundation/presentation/OneShotSound.h"

namespace BWK::Hollowmere::Scripts {
namespace {

OneShotSound::Player& Current() {
    static OneShotSound::Player player;
    return player;
}

}  // namespace

void OneShotSound::SetPlayer(Player player) { Current() = std::move(player); }

void OneShotSound::Play(const std::string& soundAsset) {
    // An empty std::function throws when called, hence the check.
    if (Current()) Current()(soundAsset);
}

void OneShotSound::ResetForTests() { Current() = nullptr; }

}  // namespace BWK::Hollowmere::Scripts

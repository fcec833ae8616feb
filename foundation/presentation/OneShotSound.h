#pragma once
// Where one-shot sounds go: the battle presentation's sound manager (which plays a sound
// asset's clip and vibrates as the asset says) installs its player at start-up; the click and
// chest helpers here only name the sound asset. Until a player is installed sounds are dropped.

#include <functional>
#include <string>

namespace BWK::Hollowmere::Scripts {

class OneShotSound {
public:
    using Player = std::function<void(const std::string& soundAsset)>;

    static void SetPlayer(Player player);
    static void Play(const std::string& soundAsset);
    static void ResetForTests();
};

}  // namespace BWK::Hollowmere::Scripts

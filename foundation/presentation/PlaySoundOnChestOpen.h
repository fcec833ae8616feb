#pragma once
// The chest-opening scene's sounds: the chest animation sets `playDropSound` and
// `playOpenSound`; each frame a set flag plays its sound once (OneShotSound) and is cleared,
// the drop sound first. No namespace, as the scene refers to it.
// Asset fields: "dropSound", "openSound" (sound asset names).

#include <string>

#include "platform/engine/scene/Component.h"

class PlaySoundOnChestOpen : public hm::engine::Component {
public:
    std::string dropSound;
    std::string openSound;
    bool playDropSound = false;
    bool playOpenSound = false;

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Update() override;
};

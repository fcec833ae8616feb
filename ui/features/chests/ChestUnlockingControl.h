#pragma once
// The chest-opening scene's control: the 3-D chest of the reward being opened and the camera that
// shows it. A component of the chest scene (assets/scenes/ChestOpening.json):
//
//   {"type": "ChestUnlockingControl", "chestCamera": "Chest Camera",
//    "chests": [{"name": "Key_Wood_Chest", "object": "Wood Chest"}]}
//
// `chestCamera` is an object of the scene; each chest's `object` names a child of the control's
// own object. When the control starts, and on `StopChestAnimations`, the camera is switched off
// and every chest is hidden. `PlayChestAnimation(key)` shows the first chest named `key` and
// switches the camera on; with no such chest it logs "[ChestUnlockingControl] Chest <key> not
// found" and returns false. A chest object that does not exist fails the scene's build.

#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Chests {

class ChestUnlockingControl final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "ChestUnlockingControl";

    struct ChestData {
        std::string name;  // the chest key
        hm::engine::Ref<hm::engine::SceneObject> chest;
    };

    bool PlayChestAnimation(const std::string& chestKey);
    void StopChestAnimations();

    const std::vector<ChestData>& Chests() const { return chests_; }
    hm::engine::SceneObject* ChestCamera() const { return chestCamera_.Get(); }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void Start() override;

private:
    hm::engine::Ref<hm::engine::SceneObject> chestCamera_;
    std::vector<std::pair<std::string, std::string>> chestObjects_;  // key, child name
    std::vector<ChestData> chests_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Chests

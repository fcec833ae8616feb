/*
 * Switches the chest objects and their camera on and off by chest key. Load records the camera and
 * the pairs of key and child name, Awake turns those names into object references, and Start hides
 * everything. PlayChestAnimation and StopChestAnimations then work on the list Awake built, so
 * they need both earlier steps.
 */
#include "ui/features/chests/ChestUnlockingControl.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Chests {

void ChestUnlockingControl::Load(hm::engine::ComponentReader& reader) {
    reader.ObjectRef("chestCamera", [this](hm::engine::SceneObject& camera) { chestCamera_ = &camera; });
    for (const hm::engine::AssetReader& chest : reader.Objects("chests"))
        chestObjects_.emplace_back(chest.String("name"), chest.String("object"));
}

void ChestUnlockingControl::Awake() {
    for (const auto& [key, objectName] : chestObjects_) {
        hm::engine::Transform* child = GetSceneObject().GetTransform().Find(objectName);
        // A wrong child name throws here, at wake-up, instead of leaving a key that
        // PlayChestAnimation cannot show later.
        if (!child)
            throw hm::core::InvalidOperationException("ChestUnlockingControl: no chest object '" + objectName +
                                                      "' under '" + GetSceneObject().Path() + "'");
        chests_.push_back({.name = key, .chest = &child->GetSceneObject()});
    }
}

void ChestUnlockingControl::Start() { StopChestAnimations(); }

void ChestUnlockingControl::StopChestAnimations() {
    if (hm::engine::SceneObject* camera = chestCamera_.Get()) camera->SetActive(false);
    for (ChestData& chest : chests_)
        if (hm::engine::SceneObject* object = chest.chest.Get(); object && object->ActiveSelf()) object->SetActive(false);
}

// Hides nothing itself: a chest shown by an earlier call is turned off only by
// StopChestAnimations. An unknown key leaves the chests and the camera as they were.
bool ChestUnlockingControl::PlayChestAnimation(const std::string& chestKey) {
    for (ChestData& chest : chests_) {
        if (chest.name != chestKey) continue;
        if (hm::engine::SceneObject* object = chest.chest.Get()) object->SetActive(true);
        if (hm::engine::SceneObject* camera = chestCamera_.Get()) camera->SetActive(true);
        return true;
    }
    hm::core::Log::Error("[ChestUnlockingControl] Chest " + chestKey + " not found");
    return false;
}

}  // namespace BWK::Hollowmere::ECS::Code::Chests

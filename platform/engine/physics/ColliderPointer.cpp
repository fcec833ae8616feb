/*
 * Turns one pointer's press and release into mouse messages for scene objects. A press casts a ray
 * and stores the collider it meets in pressed_; the release, often many frames later, takes it
 * from there. Press is handled before release, so both can fall in one Update.
 */
#include "platform/engine/physics/ColliderPointer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"

namespace hm::engine {

BoxCollider* ColliderPointer::Under(Engine& engine, glm::vec3 pointer) const {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(pointer);
    return engine.GetPhysics().Raycast(ray, hit) ? hit.collider : nullptr;
}

void ColliderPointer::Update(Engine& engine) {
    const Input& input = engine.GetInput();
    Lifecycle& life = engine.Objects();
    bool down = input.GetMouseButtonDown(0);
    bool up = input.GetMouseButtonUp(0);
    glm::vec3 pointer = input.MousePosition();
    // Without a mouse (a touch screen, a headless run) the first finger stands in for it; a press
    // over a widget is the widget's.
    if (!input.MousePresent() && !down && !up && input.TouchCount() > 0) {
        const Touch& touch = input.GetTouch(0);
        down = touch.phase == TouchPhase::Began && !input.IsPointerOverUI(touch.fingerId);
        up = touch.phase == TouchPhase::Ended;
        pointer = {touch.position, 0.0f};
    }
    if (down) {
        // A press that meets nothing empties pressed_, so its release sends nothing.
        pressed_ = Under(engine, pointer);
        if (BoxCollider* c = pressed_.Get()) life.SendMouse(c->GetSceneObject(), Lifecycle::Mouse::Down);
    }
    if (up && pressed_) {
        BoxCollider* pressed = pressed_.Get();
        // A handler of the Up message may destroy the collider or its object, hence the second
        // reference, tested again before UpAsButton. Clearing pressed_ first means that one press
        // gets one release.
        Ref<BoxCollider> keep = pressed_;
        pressed_.Reset();
        life.SendMouse(pressed->GetSceneObject(), Lifecycle::Mouse::Up);
        if (keep && Under(engine, pointer) == keep.Get())
            life.SendMouse(keep->GetSceneObject(), Lifecycle::Mouse::UpAsButton);
    }
}

}  // namespace hm::engine

#include "platform/engine/physics/ColliderPointer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"

namespace hm::engine {

BoxCollider* ColliderPointer::Under(Engine& engine) const {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(engine.GetInput().MousePosition());
    return engine.GetPhysics().Raycast(ray, hit) ? hit.collider : nullptr;
}

void ColliderPointer::Update(Engine& engine) {
    const Input& input = engine.GetInput();
    Lifecycle& life = engine.Objects();
    if (input.GetMouseButtonDown(0)) {
        pressed_ = Under(engine);
        if (BoxCollider* c = pressed_.Get()) life.SendMouse(c->GetSceneObject(), Lifecycle::Mouse::Down);
    }
    if (input.GetMouseButtonUp(0) && pressed_) {
        BoxCollider* pressed = pressed_.Get();
        Ref<BoxCollider> keep = pressed_;
        pressed_.Reset();
        life.SendMouse(pressed->GetSceneObject(), Lifecycle::Mouse::Up);
        if (keep && Under(engine) == keep.Get())
            life.SendMouse(keep->GetSceneObject(), Lifecycle::Mouse::UpAsButton);
    }
}

}  // namespace hm::engine

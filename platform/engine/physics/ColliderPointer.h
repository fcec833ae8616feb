#pragma once
// Mouse presses on colliders: at the Input phase, a left-button press is cast from the main
// camera through the pointer (ray-cast layers, triggers as Physics says); the object of the
// collider it meets gets OnMouseDown, and on release OnMouseUp, then OnMouseUpAsButton when the
// pointer is still over that same collider. Without a mouse (a touch screen, a headless run) the
// first finger is the pointer: its press (unless over a widget) and lift act as the left
// button's. Without a main camera nothing is sent.

#include <glm/vec3.hpp>

#include "platform/engine/scene/Ref.h"

namespace hm::engine {

class BoxCollider;
class Engine;

class ColliderPointer {
public:
    void Update(Engine& engine);

private:
    BoxCollider* Under(Engine& engine, glm::vec3 pointer) const;
    Ref<BoxCollider> pressed_;
};

}  // namespace hm::engine

#pragma once
// UI elements anchored to a world point (labels, badges, bars, pop-ups): each carries a
// WorldUIComponent whose `worldPosition` its owner writes every frame; WorldUIMovementSystem
// places its rectangle over that point on the scene's one world-UI canvas (WorldUIParentComponent).
//
//   {"type": "WorldUIProvider"}        on an element: its own RectTransform, world point (0, 0, 0)
//   {"type": "WorldUIParentProvider"}  on the canvas: its own RectTransform
//
// The elements' anchors are expected at the middle of the canvas.

#include <glm/glm.hpp>

#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

struct WorldUIComponent {
    hm::engine::Ref<hm::engine::RectTransform> rectTransform{};
    glm::vec3 worldPosition{0.0f};
};

struct WorldUIParentComponent {
    hm::engine::Ref<hm::engine::RectTransform> canvasRect{};
};

// Keeps one entity with T{its own RectTransform} while its object lives.
template <class T>
class RectEntityProvider : public hm::engine::Component {
public:
    hm::ecs::Entity Entity() const { return entity_; }

protected:
    void Awake() override;
    void OnDestroy() override {
        if (!entity_.IsNull() && entity_.IsAlive()) entity_.Destroy();
        entity_ = {};
    }

private:
    hm::ecs::Entity entity_{};
};

class WorldUIProvider final : public RectEntityProvider<WorldUIComponent> {};
class WorldUIParentProvider final : public RectEntityProvider<WorldUIParentComponent> {};

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI

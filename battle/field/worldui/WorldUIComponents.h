#pragma once
// UI that belongs to a place in the world: an anchored element carries WorldUIComponent (its
// rectangle and the world point it stands over); the scene's canvas for such elements is the
// one entity with WorldUIParentComponent, made by WorldUIParentProvider on the canvas object.
//
//   {"name": "World UI", "components": [{"type": "RectTransform"}, {"type": "WorldUIParentProvider"}]}

#include <glm/vec3.hpp>

#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

struct WorldUIComponent {
    hm::engine::Ref<hm::engine::RectTransform> rectTransform{};
    glm::vec3 worldPosition{0.0f};  // world units
};

struct WorldUIParentComponent {
    hm::engine::Ref<hm::engine::RectTransform> canvasRect{};
};

// Keeps the canvas entity while its object lives; the rectangle is the object's own.
class WorldUIParentProvider final : public hm::engine::Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    hm::ecs::Entity entity_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI

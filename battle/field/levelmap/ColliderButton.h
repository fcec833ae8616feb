#pragma once
// A tap on a scene object's collider: `OnClick` runs when a press and a release both land on the
// object's collider, neither over a screen widget, and the pointer moved less than
// sqrt(MaxSqrMagnitude) pixels between them (a drag of the camera is no tap).
//
//   auto& button = object.AddComponent<ColliderButton>();
//   button.OnClick().Subscribe([] { ... });
//
// A handler that throws is logged and the others still run.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class ColliderButton final : public hm::engine::Component {
public:
    static constexpr float MaxSqrMagnitude = 1000.0f;  // squared screen pixels

    hm::core::Signal<>& OnClick() { return onClick_; }

    // The press and release, with the pointer's screen position and whether it is over a widget
    // (the engine's mouse callbacks call these; tests may too).
    void Press(glm::vec3 pointerPosition, bool rejected);
    void Release(glm::vec3 pointerPosition, bool rejected);

protected:
    void OnMouseDown() override;
    void OnMouseUpAsButton() override;

private:
    static bool Rejected();
    static glm::vec3 PointerPosition();

    hm::core::Signal<> onClick_;
    std::optional<glm::vec3> pressPosition_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

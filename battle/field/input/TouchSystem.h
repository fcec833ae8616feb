#pragma once
// Touch input: the device's touches, or the mouse where there is one, as gestures. A gesture is
// an entity with InternalTouchComponent from the moment its finger goes down until it is gone,
// announced by the touch-begin and touch-end events (next frame). A touch or press that starts
// over the UI never becomes a gesture, so a tap on a button never reaches the battlefield.
//
//   {"type": "TouchSystem", "touchBeginEvent": "globals/TouchBeginEvent", "touchEndEvent": "globals/TouchEndEvent"}
//
// Touch mode (no mouse): every touch that just began and is not over the UI starts a gesture
// (maxTouches 1); a gesture follows its finger's position and raises maxTouches to the touch count
// of every frame it is seen; the frame after its finger is last reported it ends with that last
// position. Mouse mode (a mouse is present: the desktop): finger id 0, at most one gesture, begun
// by the left button going down off the UI and ended by it going up, at the mouse position.
// The engine's input and screen by default; a test may hand its own input.

#include <cstdint>

#include <glm/vec2.hpp>

#include "battle/field/input/TouchEvent.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Input;
}

namespace BWK::Hollowmere::ECS::Code::TouchInput {

class TouchSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    // The gesture component.
    struct InternalTouchComponent {
        glm::vec2 pressPosition{0.0f};  // pixels
        glm::vec2 position{0.0f};       // pixels
        std::int32_t fingerId = 0;
        std::int32_t maxTouches = 0;
        std::int64_t frame = 0;         // the system's update count when last seen (touch mode)
    };

    enum class Mode { Auto, Touch, Mouse };  // Auto: mouse mode when the input has a mouse

    struct Setup {
        TouchEvent* touchBeginEvent = nullptr;
        TouchEvent* touchEndEvent = nullptr;
        hm::engine::Input* input = nullptr;  // null: the engine's
        Mode mode = Mode::Auto;
    };

    TouchSystem() = default;
    explicit TouchSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateTouches(hm::engine::Input& input);
    void UpdateMouse(hm::engine::Input& input);
    void Raise(TouchEvent& event, const InternalTouchComponent& touch) const;

    Setup setup_;
    hm::ecs::Filter* gestures_ = nullptr;
    std::int64_t frame_ = 0;
};

// Whether the mouse pointer is over a UI element (the input's over-UI query). Nothing in the
// game asks it at present.
class InputSystem {
public:
    static bool IsPointerOverUI();
};

}  // namespace BWK::Hollowmere::ECS::Code::TouchInput

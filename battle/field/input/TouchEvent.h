#pragma once
// A gesture's begin or end: the two touch events of the battlefield's touch input, next-frame
// events (assets/globals/TouchBeginEvent.json and TouchEndEvent.json, {"type": "TouchEvent"}).

#include <cstdint>

#include <glm/vec2.hpp>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::TouchInput {

struct TouchEventArgs {
    glm::vec2 pressPosition{0.0f};  // screen pixels where the finger went down
    glm::vec2 position{0.0f};       // its last known screen position
    std::int32_t fingerId = 0;
    std::int32_t maxTouches = 0;    // the most touches down at once while the gesture lived
};

class TouchEvent final : public Skerrow::Globals::NextFrameEvent<TouchEventArgs> {
public:
    using Args = TouchEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::TouchInput

/*
 * Loads a bar's look from its asset and keeps its filled share within range.
 */
#include "platform/engine/render/WorldBar.h"

#include <cmath>

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void WorldBar::SetValue(float value) { value_ = std::isnan(value) ? 0.0f : glm::clamp(value, 0.0f, 1.0f); }

void WorldBar::Load(ComponentReader& reader) {
    // Goes through SetValue, so an asset value of 1.5 loads as 1.
    SetValue(reader.Float("value", value_));
    size_ = reader.Vec2("size", size_);
    color_ = reader.Color("color", color_);
    backColor_ = reader.Color("backColor", backColor_);
    pixelOffset_ = reader.Vec2("pixelOffset", pixelOffset_);
}

}  // namespace hm::engine

#pragma once
// A bar over a world point (a unit's health or shield): a filled part `Value` (0..1) of its
// width over a background, always facing the screen, centred on its object's position and moved
// by `PixelOffset` on the screen (to stack bars). `Size` is in world units, so the bar shrinks
// and grows with the zoom as a world-space canvas does. Bars draw above the world, far ones first.
// Asset fields: "value" (1), "size" ([1.2, 0.16]), "color" ([0.85, 0.2, 0.2]),
// "backColor" ([0.1, 0.1, 0.1, 0.8]), "pixelOffset" ([0, 0]).

#include <glm/glm.hpp>

#include "platform/engine/render/Drawable.h"

namespace hm::engine {

class WorldBar : public Drawable {
public:
    WorldBar() : Drawable(Kind::Bar) {}

    float Value() const { return value_; }
    // Clamped to 0..1 (NaN counts as 0).
    void SetValue(float value);
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    glm::vec4 BackColor() const { return backColor_; }
    void SetBackColor(glm::vec4 color) { backColor_ = color; }
    glm::vec2 PixelOffset() const { return pixelOffset_; }
    void SetPixelOffset(glm::vec2 offset) { pixelOffset_ = offset; }

    void Load(ComponentReader& reader) override;

private:
    float value_ = 1.0f;
    glm::vec2 size_{1.2f, 0.16f};
    glm::vec4 color_{0.85f, 0.2f, 0.2f, 1.0f};
    glm::vec4 backColor_{0.1f, 0.1f, 0.1f, 0.8f};
    glm::vec2 pixelOffset_{0.0f};
};

}  // namespace hm::engine

#pragma once
// A text over a world point (a name, a floating amount): centred on its object's position, moved
// by `PixelOffset` on the screen, `PixelSize` pixels high whatever the zoom. Texts draw above the
// world and its bars, far ones first.
// Asset fields: "text" (""), "color" ([1, 1, 1]), "pixelSize" (18), "pixelOffset" ([0, 0]).

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/render/Drawable.h"

namespace hm::engine {

class WorldText : public Drawable {
public:
    WorldText() : Drawable(Kind::Text) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    float PixelSize() const { return pixelSize_; }
    void SetPixelSize(float pixels) { pixelSize_ = pixels; }
    glm::vec2 PixelOffset() const { return pixelOffset_; }
    void SetPixelOffset(glm::vec2 offset) { pixelOffset_ = offset; }

    void Load(ComponentReader& reader) override;

private:
    std::string text_;
    glm::vec4 color_{1.0f};
    float pixelSize_ = 18.0f;
    glm::vec2 pixelOffset_{0.0f};
};

}  // namespace hm::engine

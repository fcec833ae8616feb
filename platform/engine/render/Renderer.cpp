/*
 * Loads a renderer's look from its asset and works out its base colour, using overlay values that
 * SetPropertyBlock caches so that DrawColor needs no property lookup.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    // Looked up in the stored copy on each call, so a block without the property also clears an
    // earlier overlay.
    const glm::vec4* overlay = block_.FindVector(kOverlayProperty);
    hasOverlay_ = overlay != nullptr;
    overlay_ = overlay ? glm::vec3(*overlay) : glm::vec3(1.0f);
}

glm::vec4 Renderer::DrawColor() const {
    const glm::vec4 c = material_ ? material_->Color() : color_;
    if (!hasOverlay_) return c;
    // Only rgb is multiplied and clamped: 0.8 times an overlay of 1.5 gives 1.2, drawn as 1. Alpha
    // stays the base's.
    return glm::vec4(glm::clamp(glm::vec3(c) * overlay_, 0.0f, 1.0f), c.a);
}

void Renderer::Load(ComponentReader& reader) {
    const std::string shape = reader.String("shape", "box");
    if (shape == "box")
        shape_ = Shape::Box;
    else if (shape == "circle")
        shape_ = Shape::Circle;
    else if (shape == "figure")
        shape_ = Shape::Figure;
    else if (shape == "bullet")
        shape_ = Shape::Bullet;
    else
        reader.Fail("shape", "expected \"box\", \"circle\", \"figure\" or \"bullet\", found \"" + shape + "\"");
    size_ = reader.Vec2("size", size_);
    height_ = reader.Float("height", height_);
    if (height_ < 0.0f) reader.Fail("height", "a height cannot be below 0");
    color_ = reader.Color("color", color_);
    // Without the field, a material set earlier stays and still wins over color_.
    if (reader.Has("material")) material_ = reader.Asset<Material>("material");
    sortingOrder_ = reader.Int("sortingOrder", sortingOrder_);
    hoverable_ = reader.Bool("hoverable", hoverable_);
}

}  // namespace hm::engine

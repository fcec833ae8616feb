#include "platform/engine/render/Renderer.h"

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

glm::vec4 Renderer::DrawColor() const {
    glm::vec4 c = material_ ? material_->Color() : color_;
    if (block_.HasVector(kOverlayProperty)) {
        const glm::vec4 overlay = block_.GetVector(kOverlayProperty);
        c = glm::vec4(glm::clamp(glm::vec3(c) * glm::vec3(overlay), 0.0f, 1.0f), c.a);
    }
    return c;
}

void Renderer::Load(ComponentReader& reader) {
    const std::string shape = reader.String("shape", "box");
    if (shape == "box")
        shape_ = Shape::Box;
    else if (shape == "circle")
        shape_ = Shape::Circle;
    else
        reader.Fail("shape", "expected \"box\" or \"circle\", found \"" + shape + "\"");
    size_ = reader.Vec2("size", size_);
    color_ = reader.Color("color", color_);
    if (reader.Has("material")) material_ = reader.Asset<Material>("material");
    sortingOrder_ = reader.Int("sortingOrder", sortingOrder_);
}

}  // namespace hm::engine

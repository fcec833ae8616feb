#pragma once
// A line through points (a beam, a trail): nothing but its points and look, drawn in the
// world a constant `Width` (world units) thick. Points are in world space, or in the object's space when `UseWorldSpace` is false.
// Asset fields: "positions" ([[x, y, z], ...]), "width" (0.1), "color" ([1, 1, 1]),
// "useWorldSpace" (true).

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/Drawable.h"

namespace hm::engine {

class LineRenderer : public Drawable {
public:
    LineRenderer() : Drawable(Kind::Line) {}

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    // Throws core::ArgumentOutOfRangeException for an index outside the points.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions);
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    // The points in world space.
    std::vector<glm::vec3> WorldPositions() const;

    float Width() const { return width_; }
    void SetWidth(float width) { width_ = width; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

    void Load(ComponentReader& reader) override;

private:
    std::vector<glm::vec3> positions_;
    float width_ = 0.1f;
    glm::vec4 color_{1.0f};
    bool useWorldSpace_ = true;
};

}  // namespace hm::engine

#pragma once
// The render component: what an object looks like in the world. It stands in for the mesh
// renderers game code tints and animates: it keeps a shared material and a property block.
//
// Shapes, placed and turned by the object's transform and grown by its scale:
// - "box": a footprint of `Size` (x, z); with a `Height` a prism whose top and visible sides are
//   drawn, shaded by the scene's light; flat (the ground, a road) without one.
// - "circle": a disc of diameter max(size); with a height an upright cylinder.
// - "figure": a standing figure (a body and a head) `Size`.x wide and `Height` tall (twice its
//   width without a height), facing the object's forward axis: a unit. The battle sets what it
//   shows: the base colour (`SetColor` or a material), the overlay ("_OverlayData" in the
//   property block, see `OverlayColor`), the scale (the object's local scale) and the facing
//   (the object's rotation).
// - "bullet": a streak `Size`.y long and `Size`.x wide along the object's forward axis, with its
//   shadow on the ground.
// The drawn colour is the material's (else the renderer's own) times the rgb of the
// "_OverlayData" vector when the block has one, so (1, 1, 1, 0) leaves it unchanged.
// Shapes draw far to near within a `SortingOrder` (lower orders first: the ground under all).
// A `Hoverable` renderer lights up while the pointer is over it; `SetHighlight(Selected)` marks
// the one the player picked.
// Asset fields: "shape" ("box", "circle", "figure", "bullet"), "size" ([x, z] in local units,
// [1, 1]), "height" (0), "color" ([1, 1, 1]), "material" (asset name, optional),
// "sortingOrder" (0), "hoverable" (false).

#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace hm::engine {

class Renderer : public Drawable {
public:
    static constexpr const char* kOverlayProperty = "_OverlayData";
    enum class Shape { Box, Circle, Figure, Bullet };
    enum class Highlight { None, Hovered, Selected };

    Renderer() : Drawable(Kind::Renderer) {}

    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool Hoverable() const { return hoverable_; }
    void SetHoverable(bool hoverable) { hoverable_ = hoverable; }
    Highlight GetHighlight() const { return highlight_; }
    void SetHighlight(Highlight highlight) { highlight_ = highlight; }

    const std::shared_ptr<const Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }

    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The rgb multiplier of "_OverlayData", (1, 1, 1) when the block has none.
    glm::vec3 OverlayColor() const { return overlay_; }
    // The colour it is drawn in now, before the light: base times overlay, clamped to 0..1.
    glm::vec4 DrawColor() const;

    void Load(ComponentReader& reader) override;

private:
    Shape shape_ = Shape::Box;
    glm::vec2 size_{1.0f};
    float height_ = 0.0f;
    glm::vec4 color_{1.0f};
    int sortingOrder_ = 0;
    bool hoverable_ = false;
    Highlight highlight_ = Highlight::None;
    std::shared_ptr<const Material> material_;
    MaterialPropertyBlock block_;
    // "_OverlayData" of the block, kept apart for the drawing of thousands of units a frame.
    glm::vec3 overlay_{1.0f};
    bool hasOverlay_ = false;
};

}  // namespace hm::engine

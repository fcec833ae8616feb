#pragma once
// The small render component: what an object looks like from above on the desktop — a box or a
// circle of a footprint size and colour, drawn in `SortingOrder` (then by height). It stands in
// for the mesh renderers game code tints and animates: it keeps a shared material and a property
// block. The drawn colour is the material's (else the renderer's own) times the rgb of the
// "_OverlayData" vector when the block has one, so (1, 1, 1, 0) leaves it unchanged.
// Asset fields: "shape" ("box" or "circle"), "size" ([x, z] in local units, [1, 1]),
// "color" ([1, 1, 1]), "material" (asset name, optional), "sortingOrder" (0).

#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/scene/Component.h"

namespace hm::engine {

class Renderer : public Component {
public:
    static constexpr const char* kOverlayProperty = "_OverlayData";
    enum class Shape { Box, Circle };

    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    const std::shared_ptr<const Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }

    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The colour it is drawn in now.
    glm::vec4 DrawColor() const;

    void Load(ComponentReader& reader) override;

private:
    Shape shape_ = Shape::Box;
    glm::vec2 size_{1.0f};
    glm::vec4 color_{1.0f};
    int sortingOrder_ = 0;
    std::shared_ptr<const Material> material_;
    MaterialPropertyBlock block_;
};

}  // namespace hm::engine

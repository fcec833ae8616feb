#pragma once
// The battle grid overlay of the editor's scene view: one flat 1.875 x 1.875 square per cell of
// the 60 x 60 grid (cell hash 0..3599), white, or red with `checkBlocked` when a box of
// half-size 0.9375 at the cell centre overlaps a static collider (triggers ignored). Nothing is
// drawn in the game; `BuildQuads` gives the squares for a tool to draw.
// The static-collider layers are the battle world context's; the battle sets the mask.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::Scripts {

class DebugWorldGizmos : public hm::engine::Component {
public:
    static constexpr int kGridSize = 60;        // cells per side
    static constexpr float kCellSize = 2.5f;    // world units
    static constexpr float kQuadSize = 1.875f;  // world units, the drawn square's side
    static constexpr float kCheckHalfSize = 0.9375f;

    struct Quad {
        glm::vec3 center{0.0f};
        float size = kQuadSize;
        glm::vec4 color{1.0f};
    };

    int staticCollidersMask = 0;  // layer mask of the world context's static colliders
    bool checkBlocked = false;
    glm::vec4 emptyQuadColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 blockedQuadColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The centre of a grid cell: ((hash mod 60 - 30) x 2.5 + 1.25, 0, (hash div 60 - 30) x 2.5 + 1.25).
    static glm::vec3 HashToCenterPos(int hash);
    std::vector<Quad> BuildQuads() const;
};

}  // namespace BWK::Hollowmere::Scripts

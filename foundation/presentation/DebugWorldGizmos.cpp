/*
 * Turns every cell hash into a coloured square, in hash order, asking physics about each cell only
 * when blocked cells are to be shown.
 */
#include "foundation/presentation/DebugWorldGizmos.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"

namespace BWK::Hollowmere::Scripts {

// Hashes run along x first, then z. Hash 61 is column 1, row 1, giving (1 - 30) x 2.5 + 1.25 =
// -71.25 on both axes; the whole range spans -73.75 to 73.75.
glm::vec3 DebugWorldGizmos::HashToCenterPos(int hash) {
    const int half = kGridSize / 2;
    return glm::vec3(static_cast<float>(hash % kGridSize - half) * kCellSize + kCellSize / 2.0f, 0.0f,
                     static_cast<float>(hash / kGridSize - half) * kCellSize + kCellSize / 2.0f);
}

std::vector<DebugWorldGizmos::Quad> DebugWorldGizmos::BuildQuads() const {
    std::vector<Quad> quads;
    quads.reserve(static_cast<size_t>(kGridSize * kGridSize));
    // Left null without `checkBlocked`, so that case needs no engine.
    const hm::engine::Physics* physics = checkBlocked ? &hm::engine::Engine::Instance().GetPhysics() : nullptr;
    for (int hash = 0; hash < kGridSize * kGridSize; ++hash) {
        const glm::vec3 center = HashToCenterPos(hash);
        bool blocked = false;
        // The half-size is half of kQuadSize, so the box covers exactly the drawn square and
        // reaches 0.9375 above and below the ground plane y = 0.
        if (physics != nullptr)
            blocked = physics->CheckBox(center, glm::vec3(kCheckHalfSize), glm::quat(1, 0, 0, 0), staticCollidersMask,
                                        hm::engine::QueryTriggerInteraction::Ignore);
        quads.push_back({.center = center, .size = kQuadSize, .color = blocked ? blockedQuadColor : emptyQuadColor});
    }
    return quads;
}

}  // namespace BWK::Hollowmere::Scripts

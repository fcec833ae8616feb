#pragma once
// Asks the spatial grid to rebuild the links of one cell: put on a scene object that opens or
// closes a way (a door, a barricade), it raises a request whenever it is enabled and whenever it
// is disabled, and the grid's next step rebuilds the eight links of the request's cell from the
// physics (the cell's walkable flag is kept).
//
// Asset fields: "offset" (cells along the object's own right, up and forward axes; default
// [-0.5, 0, 0]).

#include <glm/glm.hpp>

#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

// A world point whose cell's links are to be rebuilt; the grid removes it once served.
struct QuadrantRebuildRequestComponent {
    glm::vec3 point{0.0f};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

namespace BWK::Hollowmere::ECS::Code::Simulation {

class QuadrantRebuilder final : public hm::engine::Component {
public:
    static constexpr float kCell = 2.5f;  // world units per cell of the offset

    glm::vec3 offset{-0.5f, 0.0f, 0.0f};  // cells along right, up, forward

    // position + (right x offset.x + up x offset.y + forward x offset.z) x 2.5.
    glm::vec3 Point() const;
    // A new entity in the default world carrying a request for Point(). Does nothing when no
    // world is running (the engine shutting down after the battle).
    void Rebuild();

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override { Rebuild(); }
    void OnDisable() override { Rebuild(); }
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

#pragma once
// The grid's walkability test of a ground point: inside the covered square and on a cell no
// static collider blocks. Unit spawning asks it before placing a unit; the spatial grid answers
// it, and tests answer it with a field of their own.

#include <glm/glm.hpp>

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

class IWalkableArea {
public:
    virtual ~IWalkableArea() = default;
    // y is ignored.
    virtual bool IsWalkableArea(glm::vec3 worldPoint) const = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

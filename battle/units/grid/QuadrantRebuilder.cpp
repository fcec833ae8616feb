/*
 * Turns the enabling or disabling of a scene object into a one-component entity that carries a
 * world point for the grid to pick up. With unit axes, the default offset of -0.5 along right puts
 * that point 1.25 units to the object's left.
 */
#include "battle/units/grid/QuadrantRebuilder.h"

#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

glm::vec3 QuadrantRebuilder::Point() const {
    const hm::engine::Transform& t = GetTransform();
    return t.Position() + (t.Right() * offset.x + t.Up() * offset.y + t.Forward() * offset.z) * kCell;
}

void QuadrantRebuilder::Rebuild() {
    if (hm::ecs::Runner::Worlds().empty()) return;
    hm::ecs::Entity request = hm::ecs::World::Default().CreateEntity();
    request.Add<Components::QuadrantRebuildRequestComponent>(Components::QuadrantRebuildRequestComponent{Point()});
}

void QuadrantRebuilder::Load(hm::engine::ComponentReader& reader) { offset = reader.Vec3("offset", offset); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

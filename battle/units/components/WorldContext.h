#pragma once
// What the unit rules read of the battle settings: the physics layers that block sight and
// walking. Handed to the systems by the scene installer (or the test bench).

namespace BWK::Hollowmere::ECS::Code::Simulation {

struct WorldContext {
    int staticColliderLayerMask = 0;    // static colliders that block walking
    int zombieVisibilityLayerMask = 0;  // what blocks a zombie's sight
    int humansVisibilityLayerMask = 0;  // what blocks a human's sight
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

#pragma once
// Drives every world through the frame's phases; the engine's frame loop calls these:
//
//   Runner::Update(scaledDt);      once per frame, after the scene objects' updates
//   Runner::FixedUpdate(fixedDt);  once per physics step
//   Runner::LateUpdate(scaledDt);  once per frame, after every object's update
//
// Worlds run in the order they were created; Update makes sure the default world exists. Main
// thread only.

#include <vector>

namespace hm::ecs {

class World;

class Runner {
public:
    static void Update(float scaledDeltaTime);
    static void FixedUpdate(float fixedDeltaTime);
    static void LateUpdate(float scaledDeltaTime);

    // Every live world, in creation order.
    static const std::vector<World*>& Worlds();

private:
    friend class World;
    static void Register(World* world);
    static void Unregister(World* world);
};

}  // namespace hm::ecs

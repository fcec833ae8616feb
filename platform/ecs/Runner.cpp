#include "platform/ecs/Runner.h"

#include <algorithm>

#include "platform/ecs/World.h"

namespace hm::ecs {
namespace {

std::vector<World*>& TheWorlds() {
    // Never destroyed: the default world unregisters itself during exit, after other statics end.
    static auto* worlds = new std::vector<World*>();
    return *worlds;
}

template <class Phase>
void EachWorld(Phase&& phase) {
    std::vector<World*>& worlds = TheWorlds();
    // By index: a system may create a world, which then runs from this phase on.
    for (size_t i = 0; i < worlds.size(); ++i) phase(*worlds[i]);
}

}  // namespace

void Runner::Update(float scaledDeltaTime) {
    World::Default();
    EachWorld([scaledDeltaTime](World& world) { world.Update(scaledDeltaTime); });
}

void Runner::FixedUpdate(float fixedDeltaTime) {
    EachWorld([fixedDeltaTime](World& world) { world.FixedUpdate(fixedDeltaTime); });
}

void Runner::LateUpdate(float scaledDeltaTime) {
    EachWorld([scaledDeltaTime](World& world) { world.LateUpdate(scaledDeltaTime); });
}

const std::vector<World*>& Runner::Worlds() { return TheWorlds(); }

void Runner::Register(World* world) { TheWorlds().push_back(world); }

void Runner::Unregister(World* world) { std::erase(TheWorlds(), world); }

}  // namespace hm::ecs

/*
 * Runs the frame-end pass from the default world's instance only; the dispatch lists are shared,
 * so a pass from another world would deliver again within the frame.
 */
#include "foundation/globals/ProcessEventsSystem.h"

#include "foundation/globals/GlobalsUpdater.h"
#include "platform/ecs/World.h"

namespace Skerrow::Globals::ECS {

void ProcessEventsSystem::OnUpdate(float) {
    if (&World() != &hm::ecs::World::Default()) return;
    GlobalsUpdater::ProcessFrameEnd();
}

void ProcessEventsSystem::InstallIntoAllWorlds() {
    hm::ecs::World::AddCreationHook(
        [](hm::ecs::World& world) { world.EventsGroup().Add(std::make_shared<ProcessEventsSystem>()); });
}

}  // namespace Skerrow::Globals::ECS

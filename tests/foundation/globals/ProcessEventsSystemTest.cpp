/*
 * Runs real worlds through three frames to check that an event raised in one frame is readable
 * during the next and delivered once. A system raises the event and records what it sees, while a
 * subscriber counts deliveries. The dispatcher is installed by a creation hook before the worlds
 * exist, so the order of the set-up lines matters.
 */
#include "foundation/globals/ProcessEventsSystem.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalEvents.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"

namespace Skerrow::Globals::ECS {
namespace {

struct Payload {
    int v;
};

// A system in an installer group that raises in one frame and reads in the next.
class RaiseAndRead final : public hm::ecs::UpdateSystem {
public:
    explicit RaiseAndRead(NextFrameEvent<Payload>& e) : event(e) {}
    void OnUpdate(float) override {
        // Records the number of batched payloads, or 0 when nothing is published. It reads before
        // raising, so the first frame records 0 although it raises.
        seen.push_back(event.IsPublished() ? static_cast<int>(event.BatchedChanges().size()) : 0);
        if (raise) event.NextFrame({1});
        raise = false;
    }
    NextFrameEvent<Payload>& event;
    std::vector<int> seen;
    bool raise = true;
};

TEST(ProcessEventsSystem, DeliversOncePerFrameAfterEveryGroupInTheDefaultWorldOnly) {
    hm::ecs::World::ResetDefault();
    GlobalsUpdater::Reset();
    ProcessEventsSystem::InstallIntoAllWorlds();
    hm::ecs::World second;  // a second world also gets a dispatcher, which stays idle

    NextFrameEvent<Payload> event("Raised");
    int deliveries = 0;
    event.Subscribe([&](const std::vector<Payload>&) { ++deliveries; });
    auto system = hm::ecs::World::Default().AddSystemsGroup(10).Add<RaiseAndRead>(event);

    for (int frame = 0; frame < 3; ++frame) {
        hm::ecs::Runner::Update(1.0f / 60);
        hm::ecs::Runner::LateUpdate(1.0f / 60);
    }
    EXPECT_EQ(system->seen, (std::vector<int>{0, 1, 0})) << "raised in frame 1, seen in all of frame 2";
    EXPECT_EQ(deliveries, 1) << "the second world's dispatcher did not deliver again";

    // Hooks are cleared before the default world is reset, so worlds made by later tests do not
    // get a dispatcher from this one.
    hm::ecs::World::ClearCreationHooks();
    hm::ecs::World::ResetDefault();
    GlobalsUpdater::Reset();
}

}  // namespace
}  // namespace Skerrow::Globals::ECS

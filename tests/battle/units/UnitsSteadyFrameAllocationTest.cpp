// A steady battle frame allocates nothing: once the units stand on the field, the unit systems,
// the physics steps and the frame-end event delivery run without a single operator new. This file
// replaces the global allocation functions of the battle test program with counting ones; only
// allocations inside a counting scope are counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace {

thread_local bool g_counting = false;
thread_local long g_allocations = 0;

void* CountedAllocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Counts the allocations made on this thread while it lives.
class AllocationCount {
public:
    AllocationCount() {
        g_allocations = 0;
        g_counting = true;
    }
    ~AllocationCount() { g_counting = false; }
    long Value() const { return g_allocations; }
};

}  // namespace

// Every unaligned form, so that no block is freed by another family than the one that made it.
void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;

TEST(UnitsSteadyFrame, AFrameOfStandingAndWalkingUnitsAllocatesNothing) {
    BattleBench bench;
    const std::vector<std::string>& keys = bench.UnitTypes().Keys();
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 400; ++i)
        requests.push_back({.unitType = keys[static_cast<size_t>(i) % keys.size()],
                            .spawnPoint = {static_cast<float>(i % 20) * 3.0f - 30.0f, 0.0f,
                                           static_cast<float>(i / 20) * 3.0f - 30.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), requests.size());
    // Every other unit walks and turns, with a buff on its parameters.
    for (size_t i = 0; i < ids.size(); i += 2) {
        TransformComponent& transform = bench.Get<TransformComponent>(ids[i]);
        transform.velocity = {0.3f, 0.0f, -0.2f};
        transform.rotation = hm::engine::QuatFromEuler({0.0f, 120.0f, 0.0f});
        bench.Get<UnitComponent>(ids[i]).buffParametersMultiplier.speedPercent = 25;
    }
    bench.Step(30);  // spawn events delivered, bodies settled, buffers at their steady size

    long allocations = 0;
    {
        AllocationCount count;
        bench.Step(30);
        allocations = count.Value();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(bench.UnitCount(), ids.size());
    EXPECT_GT(bench.Get<TransformComponent>(ids[0]).position.x, requests[0].spawnPoint.x + 0.1f) << "the frames ran";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

// Unit movement: the blending of one row (worked examples), and the system on the battle bench:
// one frame behind, push-backs once, results written back by id, the same on 1 and 8 threads.
#include "battle/units/grid/UnitMoveSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "platform/engine/scene/Transform.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using Systems::Units::UnitMoveSystem;
using Row = UnitMoveSystem::UnitMoveData;
using Job = UnitMoveSystem::ComputeMovementJob;

// One frame at 60 frames a second. The expected values below fit a blend factor of 6 * dt: kDt
// gives 0.1, and 1/6 s gives 1, so that the result is the target itself.
constexpr float kDt = 1.0f / 60.0f;

glm::quat Yaw(float degrees) { return hm::engine::QuatFromEuler({0.0f, degrees, 0.0f}); }

// A human without a state machine: no state system steers it, so a test may.
Units::UnitDef WalkerRow() {
    Units::UnitDef row;
    row.key = "Walker";
    row.category = "human";
    row.behaviour = "static_object";
    row.prefab = "units/Police";
    row.baseHealth = 10;
    row.baseSpeed = 4;
    return row;
}

struct BlendCase {
    const char* name;
    glm::vec3 moveDirection;
    float speed;
    float multiplier;
    glm::vec3 velocity;
    float dt;
    glm::vec3 expected;
};

TEST(ComputeMovementJob, VelocityBlendsTowardsTheHorizontalTarget) {
    // The target is the direction times speed * (1 + multiplier): 2 * (1 + 0.5) = 3. A direction
    // of length 0.005 is used as it is, 0.005 * 4 = 0.02, while one of length 10 is cut to 1
    // first. In the y case 2 keeps nine tenths, 1.8. The factor is not clamped, so 1.2 passes the
    // target.
    const BlendCase cases[] = {
        {"from rest, factor 0.1", {1, 0, 0}, 4, 0, {0, 0, 0}, kDt, {0.4f, 0, 0}},
        {"a tiny direction is not normalised", {0.005f, 0, 0}, 4, 0, {0, 0, 0}, 1.0f / 6.0f, {0.02f, 0, 0}},
        {"a long direction is", {0, 0, 10}, 2, 0, {0, 0, 0}, 1.0f / 6.0f, {0, 0, 2}},
        {"the multiplier adds to the speed", {1, 0, 0}, 2, 0.5f, {0, 0, 0}, 1.0f / 6.0f, {3, 0, 0}},
        {"only y: the target is zero, y blends to 0 too", {0, 1, 0}, 4, 0, {0, 2, 0}, kDt, {0, 1.8f, 0}},
        {"dt 0.2 overshoots (factor 1.2)", {1, 0, 0}, 1, 0, {0, 0, 0}, 0.2f, {1.2f, 0, 0}},
    };
    for (const BlendCase& c : cases) {
        Row row{.moveDirection = c.moveDirection, .moveSpeed = c.speed, .moveSpeedMultiplier = c.multiplier, .velocity = c.velocity};
        Job::Execute(row, c.dt);
        EXPECT_NEAR(row.velocity.x, c.expected.x, 1e-6f) << c.name;
        EXPECT_NEAR(row.velocity.y, c.expected.y, 1e-6f) << c.name;
        EXPECT_NEAR(row.velocity.z, c.expected.z, 1e-6f) << c.name;
    }
}

TEST(ComputeMovementJob, RotationTurnsTowardsAHorizontalLookOnly) {
    const glm::quat start = Yaw(0);
    // Straight up, zero, and a horizontal look of length 0.007 or so: none gives a usable heading,
    // so the rotation must stay the same bit for bit, not just nearly.
    for (glm::vec3 look : {glm::vec3(0, 1, 0), glm::vec3(0, 0, 0), glm::vec3(0.005f, 0, 0.005f)}) {
        Row row{.lookDirection = look, .rotation = start};
        Job::Execute(row, kDt);
        EXPECT_EQ(std::memcmp(&row.rotation, &start, sizeof start), 0) << "no turn for " << look.x << ", " << look.y;
    }

    // Facing +x is a quarter turn; one frame blends a tenth of the way along the arc.
    Row row{.lookDirection = {3, 0, 0}, .rotation = start};
    Job::Execute(row, kDt);
    const glm::vec3 forward = row.rotation * glm::vec3(0, 0, 1);
    // atan2(x, z) reads the heading from +z, so the expected turn is 9 degrees. A normalised
    // linear blend would stop near 8.3 degrees and fail here. The look has length 3, which must
    // not change the angle.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 0.1f * glm::half_pi<float>(), 1e-5f);
    EXPECT_NEAR(glm::length(row.rotation), 1.0f, 1e-6f);

    // Reached after enough frames, also from the far side of the quaternion's double cover.
    Row far{.lookDirection = {-1, 0, 0}, .rotation = -Yaw(170)};
    // -Yaw(170) is the same orientation as Yaw(170) with the opposite sign. Each frame leaves nine
    // tenths of the angle, so 200 frames leave almost nothing.
    for (int i = 0; i < 200; ++i) Job::Execute(far, kDt);
    // q and -q are one rotation, hence the absolute value: 1 means equal up to sign.
    EXPECT_NEAR(std::abs(glm::dot(far.rotation, Yaw(-90))), 1.0f, 1e-5f);
}

class UnitMovement : public ::testing::Test {
protected:
    BattleBench bench{{.extraUnitRows = {WalkerRow()}}};
};

TEST_F(UnitMovement, ResultsReachTheTransformOneFrameLater) {
    const EntityID id = bench.Place("Walker", {0, 0, 0}, Yaw(0));
    bench.Step();
    UnitComponent& unit = bench.Get<UnitComponent>(id);
    unit.moveDirection = {1, 0, 0};
    const float speed = unit.parameters.speed;
    ASSERT_EQ(speed, 4.0f);
    // Starts the blend from rest, so that the result is 0 + 0.1 * (4 - 0) = 0.4.
    bench.Get<TransformComponent>(id).velocity = glm::vec3(0.0f);
    bench.Step();  // packed with the new direction; the job runs
    EXPECT_EQ(bench.Get<TransformComponent>(id).velocity.x, 0.0f) << "not before the next move step";
    bench.Step();
    EXPECT_NEAR(bench.Get<TransformComponent>(id).velocity.x, 0.4f, 1e-5f) << "speed 4, factor 0.1";
}

TEST_F(UnitMovement, TwoPushBacksInAFrameAddTheLastOnce) {
    const EntityID id = bench.Place("Walker", {0, 0, 0}, Yaw(0));
    bench.Step(2);
    ASSERT_NEAR(glm::length(bench.Get<TransformComponent>(id).velocity), 0.0f, 1e-6f);
    hm::ecs::World& world = bench.World();
    // An entity holds one component of a type, so the second Set replaces the first: the 5 on x is
    // lost, not summed.
    world.Set(id, TransformPushBackComponent{{5, 0, 0}});
    world.Set(id, TransformPushBackComponent{{0, 0, 3}});
    bench.Step();
    EXPECT_EQ(bench.TryGet<TransformPushBackComponent>(id), nullptr) << "removed once applied";
    const glm::vec3 pushed = bench.Get<TransformComponent>(id).velocity;
    EXPECT_NEAR(pushed.x, 0.0f, 1e-6f);
    EXPECT_NEAR(pushed.z, 3.0f, 1e-6f);
    bench.Step();
    // No move direction is set, so the target is zero and 3 drops to 2.7.
    EXPECT_NEAR(bench.Get<TransformComponent>(id).velocity.z, 3.0f * 0.9f, 1e-5f) << "then fades, never added again";
}

TEST_F(UnitMovement, AResultNeverLandsOnTheEntityThatTookAGoneUnitsSlot) {
    const EntityID first = bench.Place("Walker", {0, 0, 0}, Yaw(0));
    bench.Get<UnitComponent>(first).moveDirection = {1, 0, 0};
    // Gives the row in flight a velocity well away from zero, so a write to the wrong entity would
    // show in the last check.
    bench.Get<TransformComponent>(first).velocity = {4, 0, 0};
    bench.Step();  // a row for `first` is in flight
    bench.Remove(first);
    // Takes the freed entity slot and transform storage before the row comes back.
    const hm::ecs::Entity newcomer = bench.World().CreateEntity();
    newcomer.Add<TransformComponent>();
    bench.Step();
    ASSERT_FALSE(bench.IsAlive(first));
    EXPECT_EQ(newcomer.Get<TransformComponent>().velocity, glm::vec3(0.0f));
}

// Every unit walking for a second: bit for bit the same rows on one worker thread and on eight.
std::vector<Row> WalkFor(int threads) {
    // Declared before the bench, so the thread count is set before the bench's systems exist and
    // its scope ends only after the bench is gone.
    hm::jobs::ScopedThreadCount scoped(threads);
    BattleBench bench{{.extraUnitRows = {WalkerRow()}}};
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 600; ++i)
        requests.push_back({.unitType = "Walker",
                            .spawnPoint = {static_cast<float>(i % 30) * 2.0f - 30.0f, 0, static_cast<float>(i / 30) * 2.0f - 20.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    for (size_t i = 0; i < ids.size(); ++i) {
        UnitComponent& unit = bench.Get<UnitComponent>(ids[i]);
        // The index alone sets the directions, so both runs get the same input.
        unit.moveDirection = {std::cos(static_cast<float>(i)), 0, std::sin(static_cast<float>(i))};
        unit.lookDirection = {std::sin(static_cast<float>(i)), 0, 1};
    }
    bench.Step(60);
    UnitMoveSystem& move = bench.System<UnitMoveSystem>();
    // The last step can leave a job in flight; it must finish before the rows are read.
    move.CompleteJobs();
    return {move.Rows().begin(), move.Rows().end()};
}

TEST(UnitMovementThreads, OneAndEightThreadsGiveIdenticalRows) {
    const std::vector<Row> one = WalkFor(1);
    const std::vector<Row> eight = WalkFor(8);
    ASSERT_EQ(one.size(), eight.size());
    ASSERT_GT(one.size(), 512u) << "more rows than one batch";
    // Equal bytes at equal positions: the order of the rows must not depend on the thread count
    // either.
    EXPECT_EQ(std::memcmp(one.data(), eight.data(), one.size() * sizeof(Row)), 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

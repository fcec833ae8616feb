// The transform systems on the battle bench: wanted velocity and rotation onto the bodies every
// physics step, body positions back every frame, the champion's body left alone, and nothing the
// physics cannot take reaching it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;

// One second at the bench's 60 frames a second. The distances expected below rest on this: 60
// frames at one unit per second make one unit.
constexpr int kOneSecond = 60;  // frames

// Takes degrees and turns about the vertical axis only, which is the turn a unit standing on the
// ground makes.
glm::quat Yaw(float degrees) { return hm::engine::QuatFromEuler({0.0f, degrees, 0.0f}); }

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The behaviour is what gives the unit its TransformNoApplyMarker. The prefab is borrowed from the
// zombie, so there is a body to move without a template of the champion's own.
Units::UnitDef ChampionRow() {
    Units::UnitDef row;
    row.key = "Champion";
    row.category = "zombie";
    row.behaviour = "mega_knight";
    row.prefab = "units/Zombie";
    row.baseHealth = 300;
    return row;
}

class UnitTransforms : public ::testing::Test {
protected:
    // Nothing steers the units: the tests drive their transforms by hand.
    BattleBench bench{{.systems = BattleBench::CoreSystems(), .extraUnitRows = {ChampionRow()}}};
};

TEST_F(UnitTransforms, TheWantedVelocityAndFacingMoveTheBodyAndThePositionFollowsIt) {
    const EntityID id = bench.Place("Zombie", {0, 0, 0}, Yaw(0));
    // The component works both ways: velocity and rotation are what movement wants of the body,
    // while position is copied back from it.
    TransformComponent& wanted = bench.Get<TransformComponent>(id);
    // A copy, because the position in the component changes with every frame that follows.
    const glm::vec3 start = wanted.position;
    wanted.velocity = {1.0f, 0.0f, 0.0f};
    wanted.rotation = Yaw(90);
    bench.Step(kOneSecond);

    const TransformComponent& transform = bench.Get<TransformComponent>(id);
    const hm::engine::Rigidbody& body = *transform.bodyInternal.Get();
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(transform.position.x - start.x, 1.0f, 0.03f) << "one second at one unit per second";
    EXPECT_NEAR(transform.position.z, start.z, 1e-4f);
    // The copy is taken in the frame's update; the frame's physics steps move the body on.
    EXPECT_NEAR(transform.position.x, body.Position().x, 0.021f) << "at most one step behind the body";
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared: 1 means the same facing whatever the sign.
    EXPECT_NEAR(std::abs(glm::dot(body.Rotation(), Yaw(90))), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(transform.rotation, Yaw(90))), 1.0f, 1e-6f) << "still what movement wants";
}

TEST_F(UnitTransforms, TheChampionsBodyIsNeverPushedAndItsPlacementFollowsTheBody) {
    const EntityID id = bench.Place("Champion", {5, 0, 5}, Yaw(0));
    // Everything below rests on this marker; without it the test would be watching an ordinary
    // unit.
    ASSERT_NE(bench.TryGet<Markers::TransformNoApplyMarker>(id), nullptr);
    TransformComponent& wanted = bench.Get<TransformComponent>(id);
    const glm::vec3 start = wanted.position;
    // If this were pushed to the body, half a second at 3 would carry it 1.5 units along x, far
    // beyond the tolerance checked below.
    wanted.velocity = {3.0f, 0.0f, 0.0f};
    wanted.rotation = Yaw(180);
    bench.Step(kOneSecond / 2);
    EXPECT_NEAR(bench.Get<TransformComponent>(id).position.x, start.x, 1e-5f);

    // Its own animation moves and turns the body; the component follows.
    hm::engine::Rigidbody& body = *bench.Get<TransformComponent>(id).bodyInternal.Get();
    // Set on the body directly, past the component, whose velocity still asks for 3 along x.
    body.SetVelocity({0.0f, 0.0f, 2.0f});
    body.MoveRotation(Yaw(45));
    bench.Step(kOneSecond / 2);
    const TransformComponent& transform = bench.Get<TransformComponent>(id);
    // Half a second at 2 units per second makes one unit.
    EXPECT_NEAR(transform.position.z - start.z, 1.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().z, 2.0f, 1e-5f) << "no velocity was pushed over its own";
    // For the champion the rotation flows from the body to the component, so the 180 degrees
    // written earlier have given way to the body's 45. An ordinary unit's component keeps the
    // rotation that movement asked for.
    EXPECT_NEAR(std::abs(glm::dot(transform.rotation, Yaw(45))), 1.0f, 1e-5f);
}

TEST_F(UnitTransforms, ValuesThePhysicsCannotTakeNeverReachIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Two units side by side, so that a poisoned body would spread to its neighbour.
    const std::vector<EntityID> ids = bench.PlaceMany({{.unitType = "Zombie", .spawnPoint = {0, 0, 0}, .rotation = Yaw(30)},
                                                       {.unitType = "Zombie", .spawnPoint = {0.65f, 0, 0}}});
    ASSERT_EQ(ids.size(), 2u);
    TransformComponent& broken = bench.Get<TransformComponent>(ids[0]);
    // The unit is set moving first, so that the zero velocity expected later shows a stop and not
    // a body that never moved.
    broken.velocity = {0.0f, 0.0f, 1.0f};
    bench.Step(10);
    // Copied while the body still has valid input, as the facing that both cases below must
    // preserve.
    const glm::quat facing = broken.bodyInternal->Rotation();
    // The first case uses NaN in both values. In the second the velocity is infinite, and the
    // rotation is made of finite numbers but has zero length, so it describes no facing and cannot
    // be normalised; a plain finiteness check would let it through.
    const struct {
        glm::vec3 velocity;
        glm::quat rotation;
    } cases[] = {
        {{nan, 0.0f, 0.0f}, glm::quat(nan, 0.0f, 0.0f, 0.0f)},
        {{inf, 0.0f, -inf}, glm::quat(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        bench.Get<TransformComponent>(ids[0]).velocity = c.velocity;
        bench.Get<TransformComponent>(ids[0]).rotation = c.rotation;
        bench.Step(kOneSecond / 4);
        // Both units are checked, not only the one that was given the bad values.
        for (EntityID id : ids) {
            const TransformComponent& transform = bench.Get<TransformComponent>(id);
            EXPECT_TRUE(IsFinite(transform.position));
            EXPECT_TRUE(IsFinite(transform.bodyInternal->Velocity()));
        }
        const hm::engine::Rigidbody& body = *bench.Get<TransformComponent>(ids[0]).bodyInternal.Get();
        EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "a velocity that is not finite stops the unit";
        // Both cases compare with the same facing, so the first must leave the body undisturbed
        // for the second.
        EXPECT_NEAR(std::abs(glm::dot(body.Rotation(), facing)), 1.0f, 1e-5f) << "the facing is kept";
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing

/*
 * Checks ray and box queries, and the stepping of bodies, against simple scenes whose distances
 * can be worked out by hand. Colliders without a Rigidbody are static, while those on or below a
 * body's object are carried by it, and queries have to find both kinds through layer masks and
 * trigger rules. The stepping tests set velocities, run Simulate or whole frames and compare
 * transforms, bodies and queries afterwards. Much of it guards the agreement between a transform
 * changed by code and the physics world's own copy across steps, removals and re-enabling.
 */
#include "platform/engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

// Layer numbers are bit positions in a mask: a query for walls passes 1 << kWalls, not kWalls.
constexpr int kWalls = 8;
constexpr int kZones = 9;
constexpr int kUnits = 10;

// Starts with no boxes of its own, so each test builds what it needs and steps the world itself.
class PhysicsTest : public test::EngineFixture {
protected:
    Physics& physics() { return engine->GetPhysics(); }

    // Adds a static box whose position is the middle of its base: the collider's centre is raised
    // by half the height, so a wall of height 3 at y = 0 covers y from 0 to 3. The yaw is in
    // degrees.
    BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer, float yaw = 0,
                     bool trigger = false) {
        SceneObject& o = Scenes().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({0, yaw, 0});
        auto& c = o.AddComponent<BoxCollider>();
        c.SetCenter({0, size.y / 2, 0});  // standing on the ground
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
};

// A wall, a trigger zone, a crate turned 45 degrees and a unit with a body.
class QueryTest : public PhysicsTest {
protected:
    // The extents behind the expected values: the wall spans z 4.5 to 5.5 and x -5 to 5, the zone
    // z -7 to -3 and x -2 to 2, the unit x -5.5 to -4.5. The turned crate's corners lie sqrt(2)
    // from its centre, so it reaches from x = 3.586 to 6.414.
    QueryTest() {
        Box("Wall", {0, 0, 5}, {10, 3, 1}, kWalls);
        Box("Zone", {0, 0, -5}, {4, 2, 4}, kZones, 0, true);
        Box("Crate", {5, 0, 0}, {2, 2, 2}, Layers::kDefault, 45);
        SceneObject& unit = Scenes().CreateObject("Unit");
        unit.SetLayer(kUnits);
        unit.GetTransform().SetPosition({-5, 0, 0});
        // The body makes this collider a carried one, unlike the three static boxes, so the
        // queries cover both kinds.
        unit.AddComponent<Rigidbody>();
        auto& c = unit.AddComponent<BoxCollider>();
        c.SetCenter({0, 1, 0});
        c.SetSize({1, 2, 1});
    }
};

constexpr int kAll = Layers::kAllLayers;
constexpr float kInf = Physics::kInfinity;

// One ray and the collider it should meet first. The distance is in world units even where the
// direction is not of unit length, and it is not read when no hit is expected.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // "" for no hit
    float distance;
};

class Rays : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found = physics().Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, c.mask, c.triggers);
    if (std::string(c.hit).empty()) {
        // The message is built only when the expectation fails, which means after a hit has filled
        // in the collider.
        EXPECT_FALSE(found) << "hit " << hit.collider->GetSceneObject().Name();
        RaycastHit nearest[1];
        EXPECT_EQ(physics().RaycastNonAlloc(Ray(c.origin, c.direction), nearest, c.maxDistance, c.mask, c.triggers), 0);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The reported point must lie on the ray at the expected distance, so a right distance with a
    // wrong point still fails.
    EXPECT_NEAR(glm::length(hit.point - Ray(c.origin, c.direction).GetPoint(c.distance)), 0.0f, 1e-3f);

    // The battle's sight lines ask the same without allocating; those that name no layer of a
    // moving collider look among the static boxes only.
    RaycastHit nearest[1];
    ASSERT_EQ(physics().RaycastNonAlloc(Ray(c.origin, c.direction), nearest, c.maxDistance, c.mask, c.triggers), 1);
    EXPECT_EQ(nearest[0].collider, hit.collider);
    // Compared exactly: both queries have to arrive at the same number, not merely a close one.
    EXPECT_EQ(nearest[0].distance, hit.distance);
}

// Turned 45 degrees, the crate is the diamond |x - 5| + |z| <= sqrt(2). At z = 0.3 its right-hand
// face is at x = 6.414 - 0.3 = 6.114, so a ray from x = 10 travels 3.886.
const float kDiamondFace = 5.0f + std::sqrt(2.0f) - 0.3f;  // the turned crate's face at z = 0.3

// The distances follow from the scene's faces. From z = -10 the zone is met after 3 and, with
// triggers ignored, the wall after 14.5. The camera ray drops from y = 50 to the crate's top at y
// = 2 while moving from z = -48 to 0, a path of 48 * sqrt(2). A ray that starts inside a box does
// not hit that box. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    ::testing::Values(
        RayCase{"wall_ahead", {0, 1, 0}, {0, 0, 1}, kInf, kAll, QueryTriggerInteraction::UseGlobal, "Wall", 4.5f},
        RayCase{"wall_masked_out", {0, 1, 0}, {0, 0, 1}, kInf, ~(1 << kWalls), QueryTriggerInteraction::UseGlobal, "", 0},
        RayCase{"too_short", {0, 1, 0}, {0, 0, 1}, 4.0f, kAll, QueryTriggerInteraction::UseGlobal, "", 0},
        RayCase{"over_the_wall", {0, 3.5f, 0}, {0, 0, 1}, kInf, kAll, QueryTriggerInteraction::UseGlobal, "", 0},
        RayCase{"down_onto_the_wall", {0, 13, 5}, {0, -1, 0}, kInf, kAll, QueryTriggerInteraction::UseGlobal, "Wall", 10},
        RayCase{"camera_ray_onto_the_crate", {5, 50, -48}, {0, -1, 1}, kInf, kAll, QueryTriggerInteraction::UseGlobal,
                "Crate", 48.0f * std::sqrt(2.0f)},
        RayCase{"trigger_seen_by_default", {0, 1, -10}, {0, 0, 1}, kInf, kAll, QueryTriggerInteraction::UseGlobal,
                "Zone", 3},
        RayCase{"trigger_ignored", {0, 1, -10}, {0, 0, 1}, kInf, kAll, QueryTriggerInteraction::Ignore, "Wall", 14.5f},
        RayCase{"from_inside_no_hit", {0, 1, 5}, {0, 0, 1}, kInf, 1 << kWalls, QueryTriggerInteraction::UseGlobal, "", 0},
        RayCase{"the_unit", {-10, 1, 0}, {1, 0, 0}, kInf, 1 << kUnits, QueryTriggerInteraction::UseGlobal, "Unit", 4.5f},
        RayCase{"turned_crate_face", {10, 1, 0.3f}, {-1, 0, 0}, kInf, kAll, QueryTriggerInteraction::UseGlobal, "Crate",
                10.0f - kDiamondFace},
        RayCase{"ignore_raycast_layer_by_default", {0, 1, 0}, {0, 0, 1}, kInf, Layers::kDefaultRaycastLayers,
                QueryTriggerInteraction::UseGlobal, "Wall", 4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A wall sight line must follow a wall that code moved, and a collider a body carries once its
// object is put on the wall layer.
TEST_F(PhysicsTest, WallSightLinesFollowMovedWallsAndUnitsPutOnTheWallLayer) {
    BoxCollider& wall = Box("Wall", {0, 0, 5}, {10, 3, 1}, kWalls);
    SceneObject& unit = Scenes().CreateObject("Unit");
    unit.SetLayer(kUnits);
    unit.GetTransform().SetPosition({-5, 0, 0});
    unit.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& carried = unit.AddComponent<BoxCollider>();
    carried.SetCenter({0, 1, 0});
    carried.SetSize({1, 2, 1});
    engine->RunFrame();

    // Two slots, so that a stale box left at an old place would be counted as a second hit.
    RaycastHit hits[2];
    const Ray ahead({0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(physics().RaycastNonAlloc(ahead, hits, kInf, 1 << kWalls), 1);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);

    wall.GetTransform().SetPosition({0, 0, 12});
    // Running a frame lets the world take over the wall's new position before the next query.
    engine->RunFrame();
    ASSERT_EQ(physics().RaycastNonAlloc(ahead, hits, kInf, 1 << kWalls), 1);
    EXPECT_NEAR(hits[0].distance, 11.5f, 1e-4f) << "the wall where it went";
    // A reach of 10 stops short of the wall's new face at 11.5, so a hit here could come only from
    // the old place.
    EXPECT_EQ(physics().RaycastNonAlloc(Ray({0, 1, 0}, {0, 0, 1}), hits, 10.0f, 1 << kWalls), 0) << "not where it was";

    const Ray across({-10, 1, 0}, {1, 0, 0});
    EXPECT_EQ(physics().RaycastNonAlloc(across, hits, kInf, 1 << kWalls), 0);
    // No frame runs between the layer change and the query: the new layer has to count at once,
    // for a carried collider too.
    unit.SetLayer(kWalls);
    ASSERT_EQ(physics().RaycastNonAlloc(across, hits, kInf, 1 << kWalls), 1);
    EXPECT_EQ(hits[0].collider, &carried);

    // Again without a frame in between; the unit goes back to its layer so that the mask matches
    // nothing that is still active.
    wall.GetSceneObject().SetActive(false);
    unit.SetLayer(kUnits);
    EXPECT_EQ(physics().RaycastNonAlloc(ahead, hits, kInf, 1 << kWalls), 0) << "a disabled wall is gone";
}

// One box query and the names it should find. The list must be in alphabetical order, because the
// test sorts the results before comparing.
struct OverlapCase {
    const char* name;
    glm::vec3 center;
    glm::vec3 halfExtents;
    float yaw;
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> found;
};

class Overlaps : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlaps, FindTheAcceptedCollidersTheBoxPenetrates) {
    const OverlapCase& c = GetParam();
    std::vector<std::string> names;
    for (BoxCollider* b : physics().OverlapBox(c.center, c.halfExtents, QuatFromEuler({0, c.yaw, 0}), c.mask, c.triggers))
        names.push_back(b->GetSceneObject().Name());
    // Sorting makes the comparison independent of the order in which the query returns colliders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.found);
    // The yes-or-no query has to agree with the list for the same box and filters.
    EXPECT_EQ(physics().CheckBox(c.center, c.halfExtents, QuatFromEuler({0, c.yaw, 0}), c.mask, c.triggers),
              !c.found.empty());
}

// A shared face is not an overlap: the box at z = 4 ends at 4.5, exactly where the wall begins.
// The crate's corner is at x = 6.414. The upright box centred on 6.714 starts at 6.214 and catches
// it, while the turned one centred on 7.314 reaches only 0.707 to the left, to 6.607, and misses.
INSTANTIATE_TEST_SUITE_P(
    Physics, Overlaps,
    ::testing::Values(
        OverlapCase{"in_the_wall", {0, 1, 5}, {0.5f, 0.5f, 0.5f}, 0, kAll, QueryTriggerInteraction::UseGlobal, {"Wall"}},
        OverlapCase{"short_of_the_wall", {0, 1, 3.9f}, {0.5f, 0.5f, 0.5f}, 0, kAll, QueryTriggerInteraction::UseGlobal, {}},
        OverlapCase{"touching_is_not_overlapping", {0, 1, 4}, {0.5f, 0.5f, 0.5f}, 0, kAll,
                    QueryTriggerInteraction::UseGlobal, {}},
        OverlapCase{"above_the_wall", {0, 3.6f, 5}, {0.5f, 0.5f, 0.5f}, 0, kAll, QueryTriggerInteraction::UseGlobal, {}},
        OverlapCase{"everything", {0, 1, 0}, {20, 20, 20}, 0, kAll, QueryTriggerInteraction::UseGlobal,
                    {"Crate", "Unit", "Wall", "Zone"}},
        OverlapCase{"everything_but_triggers", {0, 1, 0}, {20, 20, 20}, 0, kAll, QueryTriggerInteraction::Ignore,
                    {"Crate", "Unit", "Wall"}},
        OverlapCase{"default_layer_only", {0, 1, 0}, {20, 20, 20}, 0, 1 << Layers::kDefault,
                    QueryTriggerInteraction::UseGlobal, {"Crate"}},
        OverlapCase{"crate_corner_pokes_in", {5 + std::sqrt(2.0f) + 0.3f, 1, 0}, {0.5f, 0.5f, 0.5f}, 0, kAll,
                    QueryTriggerInteraction::UseGlobal, {"Crate"}},
        OverlapCase{"turned_query_misses_the_corner", {5 + std::sqrt(2.0f) + 0.9f, 1, 0}, {0.5f, 0.5f, 0.5f}, 45,
                    kAll, QueryTriggerInteraction::UseGlobal, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, NonAllocQueriesKeepTheNearestThatFit) {
    RaycastHit hits[1];
    // The ray crosses the zone after 3 units and the wall after 14.5; with a single slot the
    // nearer one has to be kept.
    EXPECT_EQ(physics().RaycastNonAlloc(Ray({0, 1, -10}, {0, 0, 1}), hits, kInf), 1);
    EXPECT_EQ(hits[0].collider->GetSceneObject().Name(), "Zone");
    EXPECT_EQ(physics().RaycastAll(Ray({0, 1, -10}, {0, 0, 1})).size(), 2u);
    BoxCollider* found[2] = {};
    // Four colliders lie in the box, but the count returned is what was written, never more than
    // the array holds.
    EXPECT_EQ(physics().OverlapBoxNonAlloc({0, 1, 0}, {20, 20, 20}, found), 2);
}

// ---- stepping

TEST_F(PhysicsTest, BodiesMoveByTheirVelocityOverFiftyStepsASecond) {
    SceneObject& o = Scenes().CreateObject("Mover");
    auto& body = o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>();
    // With drag the spin would slow down and end short of the quarter turn.
    body.SetAngularDrag(0);
    body.SetVelocity({2, 0, 1});
    body.SetAngularVelocity({0, static_cast<float>(M_PI) / 2, 0});
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    // Sixty frames make one second, which holds 50 steps of 0.02 s; frames and steps do not match
    // one to one.
    EXPECT_EQ(physics().StepCount(), 50);
    const glm::vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
    // Half pi radians a second for one second turns forward from +z to +x.
    EXPECT_NEAR(o.GetTransform().Forward().x, 1.0f, 1e-4f);  // a quarter turn to the right
    EXPECT_NEAR(o.GetTransform().Forward().z, 0.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, static_cast<float>(M_PI) / 2, 1e-4f);
}

TEST_F(PhysicsTest, MoveRotationAndTeleportsTakeEffectAtTheNextStep) {
    SceneObject& o = Scenes().CreateObject("Turner");
    auto& body = o.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.MoveRotation(QuatFromEuler({0, -90, 0}));
    o.GetTransform().SetPosition({7, 0, -3});  // moved by code, e.g. by a pool
    // MoveRotation only sets a target, so the object still faces +z until the step.
    EXPECT_NEAR(o.GetTransform().Forward().z, 1.0f, 1e-5f);
    physics().Simulate(0.02f);
    // One step has to apply both the requested turn, to -x, and the position that code wrote to
    // the transform.
    EXPECT_NEAR(o.GetTransform().Forward().x, -1.0f, 1e-4f);
    EXPECT_NEAR(body.Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(body.Position().z, -3.0f, 1e-5f);
}

// Code moves a body's transform between steps, in every state the step may have left it in:
// just written back by the step, at rest (not written back), read or not since, on a child
// object whose parent moves, after another body left the list. The next step starts from there.
TEST_F(PhysicsTest, CodeMovesBetweenStepsReachTheBodyAtTheNextStep) {
    // Describes the state in which the transform is left before code moves it, and the move
    // itself.
    struct Case {
        const char* name;
        glm::vec3 velocity;  // the body's, before and after the move
        bool underParent;    // the body is on a child object; code moves the parent
        bool readBetween;    // the transform is read between the step and the move
        bool neighbourLeaves;
        float yaw;  // degrees the move turns the object
    };
    const Case cases[] = {
        {"moving, moved right after the step", {1, 0, 0}, false, false, false, 0},
        {"moving, read, then moved and turned", {1, 0, 0}, false, true, false, 90},
        {"at rest, moved", {0, 0, 0}, false, false, false, 0},
        {"at rest, read, then turned", {0, 0, 0}, false, true, false, -45},
        {"moving child, its parent moved", {1, 0, 0}, true, false, false, 0},
        {"resting child, read, its parent moved and turned", {0, 0, 0}, true, true, false, 30},
        {"moving, after a body before it left", {1, 0, 0}, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created ahead of the body under test, so that removing it later changes the list in
        // front of that body.
        SceneObject& first = Scenes().CreateObject("First");
        first.AddComponent<Rigidbody>();
        SceneObject& holder = Scenes().CreateObject("Holder");
        // Without a parent the holder is itself the body's object, so moving the holder below
        // serves both kinds of case.
        SceneObject& o = c.underParent ? Scenes().CreateObject("Body", &holder.GetTransform()) : holder;
        if (c.underParent) o.GetTransform().SetLocalPosition({0, 0, 1});
        auto& body = o.AddComponent<Rigidbody>();
        // Leaves the move made by code as the only source of rotation.
        body.SetFreezeRotation(true);
        o.AddComponent<BoxCollider>();
        // Several steps bring the body into a settled state, moving or at rest, before code
        // interferes.
        for (int i = 0; i < 3; ++i) {
            body.SetVelocity(c.velocity);
            physics().Simulate(0.02f);
        }
        if (c.neighbourLeaves) Scenes().DestroyImmediate(first);
        // The value is dropped; what matters is that the transform is read before it is moved.
        if (c.readBetween) (void)o.GetTransform().Position();
        const glm::vec3 target{5, 0, -2};
        Transform& moved = holder.GetTransform();
        moved.SetPosition(target);
        if (c.yaw != 0) moved.SetRotation(QuatFromEuler({0, c.yaw, 0}));
        // Taken after the move and before the step. In the first case that is x = 5 + 1 * 0.02 =
        // 5.02. The child under a parent turned by 30 degrees is expected at (5 + sin 30, -2 + cos
        // 30) = (5.5, -1.134) in x and z.
        const glm::vec3 expected = o.GetTransform().Position() + c.velocity * 0.02f;
        const glm::vec3 forward = o.GetTransform().Forward();
        body.SetVelocity(c.velocity);
        physics().Simulate(0.02f);
        // Both sides are compared: the body must have started from the moved transform, and the
        // transform must show the body's result.
        EXPECT_NEAR(body.Position().x, expected.x, 1e-4f);
        EXPECT_NEAR(body.Position().z, expected.z, 1e-4f);
        EXPECT_NEAR(o.GetTransform().Position().x, expected.x, 1e-4f);
        EXPECT_NEAR(o.GetTransform().Position().z, expected.z, 1e-4f);
        EXPECT_NEAR(o.GetTransform().Forward().x, forward.x, 1e-4f);
        EXPECT_NEAR(o.GetTransform().Forward().z, forward.z, 1e-4f);
        // Whatever the case, both root objects are gone before the next one starts; a child goes
        // with its holder.
        if (!c.neighbourLeaves) Scenes().DestroyImmediate(first);
        Scenes().DestroyImmediate(holder);
    }
}

TEST_F(PhysicsTest, WallsStopBodiesUnlessTheirLayersIgnoreEachOther) {
    Box("Wall", {0, 0, 2}, {10, 3, 1}, kWalls);
    // Runs a fresh unit toward the wall for 60 steps and returns the z it reached. The velocity is
    // set again before each step because a contact takes it away. Unhindered it would cover 4 *
    // 1.2 = 4.8.
    auto run = [&](const std::string& name) {
        SceneObject& o = Scenes().CreateObject(name);
        o.SetLayer(kUnits);
        auto& body = o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>();
        for (int i = 0; i < 60; ++i) {
            body.SetVelocity({0, 0, 4});
            physics().Simulate(0.02f);
        }
        return o.GetTransform().Position().z;
    };
    // The unit's box is 1 wide, so its centre stops about 0.5 before the face, near z = 1.0.
    EXPECT_LT(run("Blocked"), 1.1f);  // stops against the wall's face at z = 1.5
    // Removed so that the second unit, which starts at the same place, does not meet the first.
    Scenes().DestroyImmediate(*Scenes().Find("Blocked"));
    physics().IgnoreLayerCollision(kUnits, kWalls);
    // Asked with the layers swapped: the setting holds for the pair, whichever is named first.
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(kWalls, kUnits));
    EXPECT_GT(run("Ghost"), 4.0f);
}

// Two bodies running at each other: only bodies of one crowd pass through each other, and a
// crowd still meets walls.
TEST_F(PhysicsTest, BodiesOfOneCrowdPassThroughEachOtherButNotWallsOrOtherBodies) {
    // Crowd 0 means no crowd, so two bodies that both have 0 still collide.
    struct Case {
        const char* name;
        int leftCrowd, rightCrowd;
        bool meet;  // they stop each other
    };
    const Case cases[] = {
        {"one crowd", 1, 1, false},
        {"two crowds", 1, 2, true},
        {"one in a crowd", 1, 0, true},
        {"no crowd", 0, 0, true},
    };
    Box("Wall", {0, 0, 3}, {1, 3, 1}, kWalls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* bodies[2] = {};
        for (int side = 0; side < 2; ++side) {
            SceneObject& o = Scenes().CreateObject(side == 0 ? "Left" : "Right");
            // At 6 units a second for one second, each body that is not stopped ends exactly where
            // the other began.
            o.GetTransform().SetPosition({side == 0 ? -3.0f : 3.0f, 0, 0});
            bodies[side] = &o.AddComponent<Rigidbody>();
            bodies[side]->SetFreezeRotation(true);
            o.AddComponent<BoxCollider>();
            bodies[side]->SetCrowd(side == 0 ? c.leftCrowd : c.rightCrowd);  // also once in the world
        }
        for (int i = 0; i < 50; ++i) {
            bodies[0]->SetVelocity({6, 0, 0});
            bodies[1]->SetVelocity({-6, 0, 0});
            physics().Simulate(0.02f);
        }
        const float left = bodies[0]->Position().x, right = bodies[1]->Position().x;
        if (c.meet) {
            // Bodies that block each other keep their order, however far the push moved them.
            EXPECT_LT(left, right);
        } else {
            EXPECT_NEAR(left, 3.0f, 1e-3f);
            EXPECT_NEAR(right, -3.0f, 1e-3f);
        }
        // Second half of the case: the left body is put in front of the wall and the right one is
        // parked well out of its way.
        bodies[0]->GetTransform().SetPosition({0, 0, 0});
        bodies[1]->GetTransform().SetPosition({10, 0, 0});
        bodies[1]->SetVelocity({0, 0, 0});
        for (int i = 0; i < 50; ++i) {
            bodies[0]->SetVelocity({0, 0, 4});
            physics().Simulate(0.02f);
        }
        // The centre should stop near 2.5 - 0.5 = 2.0; without the wall it would reach z = 4.
        EXPECT_LT(bodies[0]->Position().z, 2.1f);  // against the wall's face at z = 2.5
        for (Rigidbody* body : bodies) Scenes().DestroyImmediate(body->GetSceneObject());
    }
    Rigidbody& body = Scenes().CreateObject("Odd").AddComponent<Rigidbody>();
    // Numbers out of range are refused with an exception and not clamped.
    EXPECT_THROW(body.SetCrowd(-1), core::ArgumentOutOfRangeException);
    EXPECT_THROW(body.SetCrowd(40000), core::ArgumentOutOfRangeException);
}

// Bodies and colliders leave the world's lists from anywhere in them, the others stay in step.
TEST_F(PhysicsTest, BodiesLeavingFromTheMiddleLeaveTheOthersSteppingAndCarrying) {
    std::vector<SceneObject*> movers;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = Scenes().CreateObject("Mover" + std::to_string(i));
        // Spaced 3 apart in z, so the boxes never touch and each can be picked out by a ray from
        // above.
        o.GetTransform().SetPosition({0, 0, 3.0f * static_cast<float>(i)});
        o.AddComponent<Rigidbody>().SetCrowd(1);
        o.AddComponent<BoxCollider>();
        movers.push_back(&o);
    }
    // Three ways of leaving the lists: a whole object, a collider whose body stays, and a body
    // whose collider stays.
    Scenes().DestroyImmediate(*movers[1]);
    movers[2]->GetComponent<BoxCollider>()->SetEnabled(false);
    movers[3]->GetComponent<Rigidbody>()->SetEnabled(false);  // its collider turns static
    EXPECT_EQ(movers[3]->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    movers[3]->GetComponent<Rigidbody>()->SetEnabled(true);
    // Enabling the body again has to give it back the collider that had turned static.
    EXPECT_EQ(movers[3]->GetComponent<BoxCollider>()->AttachedRigidbody(), movers[3]->GetComponent<Rigidbody>());
    for (SceneObject* o : {movers[0], movers[2], movers[3]}) o->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    // Fifty steps of 0.02 s at speed 1 carry each remaining body to x = 1, including the one whose
    // collider is off.
    for (int i = 0; i < 50; ++i) physics().Simulate(0.02f);
    for (SceneObject* o : {movers[0], movers[2], movers[3]}) {
        SCOPED_TRACE(o->Name());
        EXPECT_NEAR(o->GetTransform().Position().x, 1.0f, 1e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Ray({1, 10, 9}, {0, -1, 0}), hit));
    // A hit at x = 1 shows that the collider travelled with its body again instead of staying
    // behind as a static box.
    EXPECT_EQ(hit.GetRigidbody(), movers[3]->GetComponent<Rigidbody>());
    EXPECT_FALSE(physics().Raycast(Ray({1, 10, 6}, {0, -1, 0}), hit));  // the disabled collider
    Scenes().DestroyImmediate(*movers[0]);
    Scenes().DestroyImmediate(*movers[3]);
    // Three of the four objects are destroyed by now; the body left is the one of movers[2], which
    // counts although its collider is disabled.
    EXPECT_EQ(physics().BodyCount(), 1u);  // the one without a collider
}

TEST_F(PhysicsTest, ChildCollidersRideTheirBodyAndTurnStaticWithoutIt) {
    SceneObject& cart = Scenes().CreateObject("Cart");
    auto& body = cart.AddComponent<Rigidbody>();
    SceneObject& bed = Scenes().CreateObject("Bed", &cart.GetTransform());
    bed.GetTransform().SetLocalPosition({0, 0, 1});
    auto& collider = bed.AddComponent<BoxCollider>();
    // The collider finds its body on the parent object, without one of its own.
    EXPECT_EQ(collider.AttachedRigidbody(), &body);
    body.SetVelocity({1, 0, 0});
    for (int i = 0; i < 50; ++i) physics().Simulate(0.02f);
    RaycastHit hit;
    // After one second at speed 1 the bed is above (1, 0, 1): its local offset in z plus the
    // distance the cart moved in x.
    ASSERT_TRUE(physics().Raycast(Ray({1, 10, 1}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_EQ(hit.GetRigidbody(), &body);
    body.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    // Without its body the collider stays where it was carried to, and the ray still meets it
    // there, now as a static box.
    ASSERT_TRUE(physics().Raycast(Ray({1, 10, 1}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
    bed.SetActive(false);
    // Deactivating the object takes its collider out of queries at once, with no step in between.
    EXPECT_FALSE(physics().Raycast(Ray({1, 10, 1}, {0, -1, 0}), hit));
}

TEST_F(PhysicsTest, CollidersComeFromSceneAssets) {
    SceneObject& o = Scenes().CreateObject("Holder");
    auto& c = o.AddComponent<BoxCollider>();
    // The default is a unit cube, which the stepping tests rely on when they add a collider
    // without a size: its faces lie 0.5 from the centre.
    EXPECT_EQ(c.Size(), glm::vec3(1));
    // Both types have to be registered under these exact names to be found by name.
    EXPECT_TRUE(engine->Components().Contains("BoxCollider"));
    EXPECT_TRUE(engine->Components().Contains("Rigidbody"));
}

}  // namespace
}  // namespace hm::engine

/*
 * Checks rotations given as Euler angles, moves between parents and the world values that
 * transforms cache. Expected values are either worked out by hand or rebuilt by the Fresh
 * functions, which go up the parent chain using local values alone. The cache tests fill the
 * caches, apply a change from a table and compare again with the rebuilt values. Later tests cover
 * the version number, setting the same parent again and parents scaled to zero. Angles are in
 * degrees, with +Z as forward and +Y as up.
 */
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

// Compares axis by axis, so a failure shows which one is off. The default tolerance leaves room
// for float rounding along a chain of parents.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two directions are enough to fix a rotation, since the third axis follows from them.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, TurnTheAxesAndReadBack) {
    const EulerCase& c = GetParam();
    const glm::quat q = QuatFromEuler(c.euler);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(q * glm::vec3(0, 1, 0), c.up);
    // Compares directions and not angles, because different angles can describe the same rotation.
    // At a pitch of 90, as in the row that looks down, yaw and roll turn about the same line and
    // cannot be told apart.
    ExpectNear(QuatFromEuler(EulerFromQuat(q)) * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(QuatFromEuler(EulerFromQuat(q)) * glm::vec3(0, 1, 0), c.up);
}

// In the last row a pitch of 60 gives forward y = -sin 60 = -0.866 and leaves a horizontal length
// of cos 60 = 0.5, which the yaw of 45 splits evenly: 0.5 * 0.7071 = 0.354 on x and on z. For up,
// sine and cosine change places: y = 0.5, and 0.866 * 0.7071 = 0.612 on x and on z.
INSTANTIATE_TEST_SUITE_P(Transform, EulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                           EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
                                           EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // look down
                                           EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll
                                           EulerCase{{60, 45, 0},
                                                     {0.5f * 0.70710678f, -0.8660254f, 0.5f * 0.70710678f},
                                                     {0.8660254f * 0.70710678f, 0.5f, 0.8660254f * 0.70710678f}}));

TEST(Transform, EulerAnglesOfAPitchedAndTurnedCameraAreItsOwn) {
    // The same rotation could also be written as (150, 20, 180), or with a yaw of -160. It has to
    // come back in the form in which it was given.
    const glm::vec3 e = EulerFromQuat(QuatFromEuler({30, 200, 0}));
    ExpectNear(e, {30, 200, 0});
}

class TransformTest : public test::EngineFixture {};

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    SceneObject& parent = Scenes().CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = Scenes().CreateObject("Child");
    child.GetTransform().SetPosition({10, 0, 5});
    // Without a second argument the world placement is kept. The child lies 5 along world z from
    // the parent, which is the parent's -x after its yaw of 90, and the scale of 2 halves the
    // distance: local (-2.5, 0, 0).
    child.GetTransform().SetParent(&parent.GetTransform());
    ExpectNear(child.GetTransform().Position(), {10, 0, 5});
    ExpectNear(child.GetTransform().LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(child.GetTransform().Forward(), {0, 0, 1});
    // The parent's z axis points along world x and is doubled, so the point lands at 10 + 2 = 12.
    ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    SceneObject& other = Scenes().CreateObject("Other");
    other.GetTransform().SetLocalPosition({1, 2, 3});
    // With false the local values stay and the world ones change. Local (1, 2, 3) is scaled to (2,
    // 4, 6), turned to (6, 4, -2) and then moved by 10 on x.
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(other.GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(other.GetTransform().Position(), {10 + 2 * 3, 4, -2});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2);
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(parent.GetTransform().Find("Other"), &other.GetTransform());
    EXPECT_EQ(parent.GetTransform().Find("Nope"), nullptr);
    // Two children make 0 and 1 the valid indexes, so 2 is the first one past the end.
    EXPECT_THROW(parent.GetTransform().GetChild(2), core::ArgumentOutOfRangeException);
}

// ---- cached world values against the chain worked out afresh

glm::mat4 FreshWorld(const Transform& t) {
    // Applied from right to left: scale, then rotation, then translation. Local values and the
    // parent link are all it reads, so a stale world value cannot slip into the expected result.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshWorld(*t.Parent()) * local : local;
}
// Worked out apart from the matrix, because under uneven scales the matrix columns are no longer
// the turned axes. Normalizing keeps rounding errors from growing along the chain.
glm::quat FreshRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
// A plain product for each axis that ignores the turns between the levels. The lengths of the
// matrix columns can differ from it when a turned child sits under an uneven scale.
glm::vec3 FreshScale(const Transform& t) {
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

// Compares what a transform reports with the values rebuilt from its chain. The reads also fill
// the caches they pass through, which is how the cache tests prepare for a change. The inverse
// needs scales other than zero along the chain.
void ExpectFresh(const Transform& t) {
    // Adds the object's name to a failure, as the same checks run for several objects in turn.
    SCOPED_TRACE(t.GetSceneObject().Name());
    const glm::mat4 world = FreshWorld(t);
    const glm::mat4 inverse = glm::inverse(world);
    const glm::quat rotation = FreshRotation(t);
    ExpectNear(t.Position(), glm::vec3(world[3]));
    ExpectNear(t.Forward(), rotation * glm::vec3(0, 0, 1));
    ExpectNear(t.Up(), rotation * glm::vec3(0, 1, 0));
    ExpectNear(t.LossyScale(), FreshScale(t));
    const glm::mat4 cachedWorld = t.LocalToWorldMatrix();
    const glm::mat4 cachedInverse = t.WorldToLocalMatrix();
    // Takes the upper three rows; the bottom row of such a matrix is fixed at 0, 0, 0, 1.
    for (int c = 0; c < 4; ++c) {
        ExpectNear(glm::vec3(cachedWorld[c]), glm::vec3(world[c]));
        ExpectNear(glm::vec3(cachedInverse[c]), glm::vec3(inverse[c]));
    }
    ExpectNear(t.TransformPoint({1, 2, 3}), glm::vec3(world * glm::vec4(1, 2, 3, 1)));
    ExpectNear(t.InverseTransformPoint({1, 2, 3}), glm::vec3(inverse * glm::vec4(1, 2, 3, 1)));
}

// Grandparent > Parent > Child, and Other: all turned and scaled, unevenly too.
struct Rig {
    Transform& grandparent;
    Transform& parent;
    Transform& child;
    Transform& other;
};

struct CacheCase {
    const char* name;
    std::function<void(Rig&)> change;
    bool childKeepsWorld = false;  // the child's world position and rotation must not move
};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

class TransformCache : public test::EngineFixture, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(TransformCache, WorldValuesFollowEveryChangeAbove) {
    auto make = [&](const char* name, Transform* parent, glm::vec3 position, glm::vec3 euler,
                    glm::vec3 scale) -> Transform& {
        // The object gets its parent first and its values after, so the numbers passed in are
        // relative to that parent.
        Transform& t = Scenes().CreateObject(name, parent).GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    };
    Transform& grandparent = make("Grandparent", nullptr, {1, 2, 3}, {0, 30, 0}, {2, 2, 2});
    // The uneven scale here, above a child that is itself turned, gives the child a sheared
    // matrix. A shortcut that assumes even scales would fail the comparison.
    Transform& parent = make("Parent", &grandparent, {0, 1, 0}, {10, 0, 0}, {1, 2, 1});
    Transform& child = make("Child", &parent, {1, 0, 0}, {0, 0, 20}, {1, 1, 1});
    Transform& other = make("Other", nullptr, {-5, 0, 2}, {0, 0, 45}, {1, 3, 1});
    Rig rig{grandparent, parent, child, other};
    // Every cache filled before the change, so a stale one would show.
    for (Transform* t : {&grandparent, &parent, &child, &other}) ExpectFresh(*t);
    const glm::vec3 childPosition = child.Position();
    const glm::vec3 childForward = child.Forward();
    const glm::vec3 childUp = child.Up();

    GetParam().change(rig);

    for (Transform* t : {&grandparent, &parent, &child, &other}) ExpectFresh(*t);
    // Scale is left out on purpose: under a turned and unevenly scaled parent, a local scale
    // cannot in general bring back the old world shape.
    if (GetParam().childKeepsWorld) {
        ExpectNear(child.Position(), childPosition);
        ExpectNear(child.Forward(), childForward);
        ExpectNear(child.Up(), childUp);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TransformCache,
    ::testing::Values(
        CacheCase{"ParentMoves", [](Rig& r) { r.parent.SetLocalPosition({3, -1, 2}); }},
        CacheCase{"ParentPlacedInWorld", [](Rig& r) { r.parent.SetPosition({4, 4, 4}); }},
        CacheCase{"GrandparentRotates", [](Rig& r) { r.grandparent.SetLocalEulerAngles({0, 120, 15}); }},
        CacheCase{"GrandparentTurnedInWorld", [](Rig& r) { r.grandparent.SetRotation(QuatFromEuler({40, 0, 0})); }},
        CacheCase{"GrandparentScales", [](Rig& r) { r.grandparent.SetLocalScale({1, 0.5f, 3}); }},
        CacheCase{"ChildUnderOtherKeepingWorld", [](Rig& r) { r.child.SetParent(&r.other, true); }, true},
        CacheCase{"ChildUnderOtherKeepingLocal", [](Rig& r) { r.child.SetParent(&r.other, false); }},
        CacheCase{"ChildBecomesARoot", [](Rig& r) { r.child.SetParent(nullptr); }, true},
        CacheCase{"ParentUnderOther", [](Rig& r) { r.parent.SetParent(&r.other, false); }},
        CacheCase{"ParentUnderOtherThenOtherMoves",
                  [](Rig& r) {
                      // This link is made after the caches were filled, so the move of Other has
                      // to travel down a path that did not exist at that time.
                      r.parent.SetParent(&r.other, true);
                      r.other.SetLocalPosition({0, 9, 0});
                  }},
        // Reading the grandparent in between leaves the rest stale; the second change must still reach them.
        CacheCase{"GrandparentReadBetweenTwoChanges",
                  [](Rig& r) {
                      r.grandparent.SetLocalEulerAngles({0, 0, 90});
                      (void)r.grandparent.LocalToWorldMatrix();
                      r.grandparent.SetLocalScale({3, 1, 1});
                  }},
        // The child's position alone was read (its matrix not), then the parent moves.
        CacheCase{"ChildPositionReadThenParentMoves",
                  [](Rig& r) {
                      r.parent.SetLocalPosition({0, 0, 7});
                      (void)r.child.Position();
                      r.parent.SetLocalEulerAngles({0, 90, 0});
                  }},
        // Only the grandparent is read between its moves: the unread ones below stay stale
        // without a walk over them, and the last move must still reach them.
        CacheCase{"GrandparentMovedThreeTimesReadAlone",
                  [](Rig& r) {
                      // The rows below must end up placed by y = 30, not by one of the earlier
                      // steps.
                      for (const float y : {10.0f, 20.0f, 30.0f}) {
                          r.grandparent.SetLocalPosition({0, y, 0});
                          (void)r.grandparent.Position();
                      }
                  }},
        // The child's matrix alone is read between two moves of the grandparent.
        CacheCase{"ChildMatrixReadBetweenGrandparentMoves",
                  [](Rig& r) {
                      r.grandparent.SetLocalScale({1, 1, 2});
                      (void)r.child.LocalToWorldMatrix();
                      r.grandparent.SetLocalEulerAngles({0, 45, 0});
                  }},
        // A child joins a parent whose children were all stale, is read, and the parent moves.
        CacheCase{"OtherJoinsAStaleFamilyThenItMoves",
                  [](Rig& r) {
                      r.parent.SetLocalPosition({0, 2, 0});
                      // The move just made leaves Child stale, while Other comes in from outside
                      // as a former root. Reading Other makes one child current beside a stale
                      // one, and the next move has to reach both.
                      r.other.SetParent(&r.parent, true);
                      (void)r.other.Position();
                      r.parent.SetLocalPosition({0, 3, 0});
                  }},
        CacheCase{"ChildPutBackUnderItsOwnParent", [](Rig& r) { r.child.SetParent(&r.parent, true); }, true}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// The version tells a reader (the physics step) whether values it read may have moved since.
TEST_F(TransformTest, TheVersionChangesWhenReadValuesMayHaveMoved) {
    Transform& parent = Scenes().CreateObject("Parent").GetTransform();
    Transform& child = Scenes().CreateObject("Child", &parent).GetTransform();
    Transform& bar = Scenes().CreateObject("Bar", &child).GetTransform();
    (void)bar.Position();
    std::uint32_t seen = child.Version();
    (void)child.Rotation();
    (void)parent.LocalToWorldMatrix();
    EXPECT_EQ(child.Version(), seen) << "reads alone";
    // The order counts: child becomes a root and is then put back, since setting a parent it
    // already has would change nothing. Becoming a root keeps its world position, yet the version
    // has to change, because it announces a possible move and not a proven one.
    const std::function<void()> moves[] = {
        [&] { child.SetLocalPosition({1, 0, 0}); },
        [&] { parent.SetLocalEulerAngles({0, 90, 0}); },
        [&] { parent.SetLocalScale({2, 2, 2}); },
        [&] { child.SetParent(nullptr); },
        [&] { child.SetParent(&parent, false); },
    };
    // Values are read again before each move, as the version speaks about values that were read
    // since the last change.
    for (const auto& move : moves) {
        (void)child.Position();
        seen = child.Version();
        const std::uint32_t barSeen = bar.Version();
        (void)bar.Position();
        move();
        EXPECT_NE(child.Version(), seen);
        // bar hangs under child and is not touched itself, but a change above it has to show in
        // its version too.
        EXPECT_NE(bar.Version(), barSeen);
    }
}

TEST_F(TransformTest, ReparentingToTheSameParentChangesNothing) {
    Transform& parent = Scenes().CreateObject("Parent").GetTransform();
    // A turn of 33 degrees and a scale of 3 do not invert exactly in floats, so a hundred trips to
    // world space and back would be likely to leave a trace in the local values.
    parent.SetLocalEulerAngles({0, 33, 0});
    parent.SetLocalScale({3, 3, 3});
    Transform& child = Scenes().CreateObject("Child", &parent).GetTransform();
    child.SetLocalPosition({0.1f, 0.2f, 0.3f});
    child.SetLocalEulerAngles({5, 6, 7});
    const glm::vec3 position = child.LocalPosition();
    const glm::quat rotation = child.LocalRotation();
    for (int i = 0; i < 100; ++i) child.SetParent(&parent, true);
    EXPECT_EQ(child.LocalPosition(), position);  // bit for bit: no round trip through the world
    EXPECT_EQ(child.LocalRotation(), rotation);
    EXPECT_EQ(child.LocalScale(), glm::vec3(1));
}

// A parent scaled to nothing on an axis has a singular matrix: what is placed under it collapses
// onto its point (on that axis) instead of turning into NaN.
TEST_F(TransformTest, AZeroScaledParentCollapsesItsChildrenOntoItsPointAndStaysFinite) {
    struct Case {
        glm::vec3 parentScale;
        glm::vec3 expected;  // where the child asked to be at (5, 2, -1) ends up
    };
    // The parent's yaw of 90 turns its x axis to world -z and its z axis to world x, and the
    // request lies (2, 1, -1) away from its point (3, 1, 0). With local x at 0 the world z part is
    // lost, giving (5, 2, 0). With y at 0 the height falls back to 1, giving (5, 1, -1). With all
    // three at 0 the parent's own point is left.
    for (const Case& c : {Case{{0, 0, 0}, {3, 1, 0}}, Case{{0, 1, 1}, {5, 2, 0}}, Case{{2, 0, 2}, {5, 1, -1}}}) {
        Transform& parent = Scenes().CreateObject("Parent").GetTransform();
        parent.SetPosition({3, 1, 0});
        parent.SetEulerAngles({0, 90, 0});
        parent.SetLocalScale(c.parentScale);
        Transform& child = Scenes().CreateObject("Child", &parent).GetTransform();
        child.SetPosition({5, 2, -1});
        ExpectNear(child.Position(), c.expected);
        // On a flattened axis many local values lead to the same world point, so the setter and
        // the inverse have to settle on the same one.
        ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());

        Transform& moved = Scenes().CreateObject("Moved").GetTransform();
        moved.SetPosition({5, 2, -1});
        // Keeping the world placement means finding a local position and scale, where a plain
        // division by the parent's zero scale would give infinity or NaN. The loop below looks for
        // those in the stored values.
        moved.SetParent(&parent, true);
        ExpectNear(moved.Position(), c.expected);
        for (float v : {moved.LocalPosition().x, moved.LocalPosition().y, moved.LocalPosition().z,
                        moved.LocalScale().x, moved.LocalScale().y, moved.LocalScale().z})
            EXPECT_TRUE(std::isfinite(v));
    }
}

}  // namespace
}  // namespace hm::engine

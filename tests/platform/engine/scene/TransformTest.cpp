#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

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
    ExpectNear(QuatFromEuler(EulerFromQuat(q)) * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(QuatFromEuler(EulerFromQuat(q)) * glm::vec3(0, 1, 0), c.up);
}

INSTANTIATE_TEST_SUITE_P(Transform, EulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                           EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
                                           EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // look down
                                           EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll
                                           EulerCase{{60, 45, 0},
                                                     {0.5f * 0.70710678f, -0.8660254f, 0.5f * 0.70710678f},
                                                     {0.8660254f * 0.70710678f, 0.5f, 0.8660254f * 0.70710678f}}));

TEST(Transform, EulerAnglesOfAPitchedAndTurnedCameraAreItsOwn) {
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
    child.GetTransform().SetParent(&parent.GetTransform());
    ExpectNear(child.GetTransform().Position(), {10, 0, 5});
    ExpectNear(child.GetTransform().LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(child.GetTransform().Forward(), {0, 0, 1});
    ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    SceneObject& other = Scenes().CreateObject("Other");
    other.GetTransform().SetLocalPosition({1, 2, 3});
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(other.GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(other.GetTransform().Position(), {10 + 2 * 3, 4, -2});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2);
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(parent.GetTransform().Find("Other"), &other.GetTransform());
    EXPECT_EQ(parent.GetTransform().Find("Nope"), nullptr);
    EXPECT_THROW(parent.GetTransform().GetChild(2), core::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace hm::engine

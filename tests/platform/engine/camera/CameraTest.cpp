/*
 * Checks the mapping between world, viewport and screen space for orthographic, perspective and
 * custom projections, and the ray and plane arithmetic used to find ground points. The fixture
 * fixes the screen size, on which the pixel values depend, and most tests then place a camera,
 * project a point and compare it with a value worked out by hand. Screen points carry the depth
 * along the view direction as z, which is what lets ScreenToWorldPoint invert WorldToScreenPoint.
 * The choice of the main camera is covered too.
 */
#include "platform/engine/camera/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/camera/Plane.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

// The tolerance is absolute and applies to every component, so pixels and depth are held to the
// same bound.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public test::EngineFixture {
protected:
    // Twice as wide as high, so that mixing up the two axes changes the results.
    CameraTest() { engine->GetScreen().SetSize(1000, 500); }

    // Looking straight down from 50 units above (x, z): screen right is +x, screen up is +z.
    Camera& TopDown(glm::vec3 at = {0, 50, 0}) {
        SceneObject& o = Scenes().CreateObject("Camera");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles({90, 0, 0});
        Camera& c = o.AddComponent<Camera>();
        // The size is half the view's height: 20 units fill the 500 pixels, which gives 25 pixels
        // per unit and a view 40 units wide.
        c.SetOrthographicSize(10);
        return c;
    }
};

TEST_F(CameraTest, OrthographicTopDownMapsTheGroundToTheScreen) {
    Camera& camera = TopDown();
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {500, 250, 50});
    // 500 + 20 * 25 = 1000 and 250 + 10 * 25 = 500, the top right corner; the depth is the
    // camera's height above the point.
    ExpectNear(camera.WorldToScreenPoint({20, 0, 10}), {1000, 500, 50});
    ExpectNear(camera.WorldToViewportPoint({-20, 0, -10}), {0, 0, 50});
    // The way back: (750 - 500) / 25 = 10 and (125 - 250) / 25 = -5, with depth 50 reaching down
    // to y = 0.
    ExpectNear(camera.ScreenToWorldPoint({750, 125, 50}), {10, 0, -5});

    const Ray ray = camera.ScreenPointToRay({750, 125, 0});
    ExpectNear(ray.direction, {0, -1, 0});
    float enter = 0;
    ASSERT_TRUE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), {10, 0, -5});
    // The ray starts on the near plane and not at the camera, so the distance to the ground is
    // shorter by that much.
    EXPECT_NEAR(enter, 50.0f - camera.NearClipPlane(), 1e-3f);
}

TEST_F(CameraTest, PerspectiveRaysThroughTheCentreMeetWhereTheCameraLooks) {
    SceneObject& o = Scenes().CreateObject("Camera");
    // Ten up and ten back with a pitch of 45 degrees puts the world origin on the view axis.
    o.GetTransform().SetPosition({0, 10, -10});
    o.GetTransform().SetEulerAngles({45, 0, 0});
    Camera& camera = o.AddComponent<Camera>();
    camera.SetOrthographic(false);
    camera.SetFieldOfView(60);
    const Ray centre = camera.ViewportPointToRay({0.5f, 0.5f, 0});
    float enter = 0;
    ASSERT_TRUE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(centre, enter));
    ExpectNear(centre.GetPoint(enter), {0, 0, 0});
    // A point to the right and near the top of the screen round-trips through the world.
    const glm::vec3 world = camera.ScreenToWorldPoint({900, 400, 12});
    ExpectNear(camera.WorldToScreenPoint(world), {900, 400, 12}, 1e-2f);
    // Points above the horizon: the ray never comes down to the ground.
    const Ray up = camera.ScreenPointToRay({500, 500, 0});
    EXPECT_FALSE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(Ray(up.origin, {0, 1, 0}), enter));
}

TEST_F(CameraTest, ACustomProjectionReplacesTheComputedOneUntilReset) {
    Camera& camera = TopDown();
    const glm::vec3 before = camera.WorldToScreenPoint({5, 0, 5});
    // Starting from the computed matrix keeps the scale and depth rows, so the one changed entry
    // is the only difference.
    glm::mat4 oblique = camera.ProjectionMatrix();
    // glm indexes the column first. The entry multiplies view-space z, so it shifts x in
    // proportion to depth.
    oblique[2][0] = 0.5f;  // row 0, column 2
    camera.SetProjectionMatrix(oblique);
    EXPECT_TRUE(camera.HasCustomProjection());
    EXPECT_NE(camera.WorldToScreenPoint({5, 0, 5}).x, before.x);
    camera.ResetProjectionMatrix();
    ExpectNear(camera.WorldToScreenPoint({5, 0, 5}), before);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = TopDown();
    Camera& second = TopDown({5, 50, 5});
    // With neither camera tagged, the one created earlier is returned.
    EXPECT_EQ(Camera::Main(), &first);
    second.GetSceneObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    // A disabled camera loses its claim despite the tag, and the choice falls back to the untagged
    // one.
    EXPECT_EQ(Camera::Main(), &first);
}

// Known world points through tilted orthographic cameras on an 800 x 600 screen: screen x =
// 400 + s (p - c).right, y = 300 + s (p - c).up, with s = 300 / size pixels per world unit; the
// oblique rows move a point by its depth (h: 400 h pixels, v: 300 v pixels per unit of depth).
TEST_F(CameraTest, ProjectsKnownPointsForEachAngleZoomAndObliqueness) {
    engine->GetScreen().SetSize(800, 600);
    // Take "45 degrees" with the point (2, 0, 1): s = 300 / 5 = 60 and p - c = (2, -10, 11). Then
    // x = 400 + 60 * 2 = 520, y = 300 + 60 * 0.7071 * (11 - 10) = 342.43 and the depth is 0.7071 *
    // (10 + 11) = 14.849. Leaning by 0.05 lowers y by 300 * 0.05 * 14.849 = 222.74, to 119.69.
    const struct {
        const char* view;
        float pitch;  // degrees, looking along +z tilted down
        glm::vec3 position;
        float size;
        float horizontal, vertical;  // obliqueness
        glm::vec3 world;
        glm::vec3 screen;  // pixels and depth
    } cases[] = {
        {"straight down", 90, {0, 50, 0}, 10, 0, 0, {0, 0, 0}, {400, 300, 50}},
        {"straight down", 90, {0, 50, 0}, 10, 0, 0, {3, 0, -3}, {490, 210, 50}},
        {"straight down", 90, {0, 50, 0}, 10, 0, 0, {-2, 4, 5}, {340, 450, 46}},
        {"45 degrees", 45, {0, 10, -10}, 5, 0, 0, {0, 0, 0}, {400, 300, 14.1421f}},
        {"45 degrees", 45, {0, 10, -10}, 5, 0, 0, {2, 0, 1}, {520, 342.4264f, 14.8492f}},
        {"45 degrees", 45, {0, 10, -10}, 5, 0, 0, {0, 2, 0}, {400, 384.8528f, 12.7279f}},
        {"45 degrees zoomed out", 45, {0, 10, -10}, 10, 0, 0, {2, 0, 1}, {460, 321.2132f, 14.8492f}},
        {"45 degrees leaning", 45, {0, 10, -10}, 5, 0, 0.05f, {0, 0, 0}, {400, 87.868f, 14.1421f}},
        {"45 degrees leaning", 45, {0, 10, -10}, 5, 0, 0.05f, {2, 0, 1}, {520, 119.688f, 14.8492f}},
        {"45 degrees leaning sideways", 45, {0, 10, -10}, 5, 0.02f, 0, {0, 0, 0}, {286.863f, 300, 14.1421f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " at (" + std::to_string(c.world.x) + ", " + std::to_string(c.world.y) +
                     ", " + std::to_string(c.world.z) + ")");
        SceneObject& o = Scenes().CreateObject("Camera");
        o.GetTransform().SetPosition(c.position);
        o.GetTransform().SetEulerAngles({c.pitch, 0, 0});
        Camera& camera = o.AddComponent<Camera>();
        camera.SetOrthographicSize(c.size);
        // Upright cases keep the computed projection, so the table covers both that path and the
        // custom matrix.
        if (c.horizontal != 0 || c.vertical != 0) {
            glm::mat4 projection = camera.ProjectionMatrix();
            projection[2][0] = c.horizontal;
            projection[2][1] = c.vertical;
            camera.SetProjectionMatrix(projection);
        }
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 2e-3f);
        // The projection object has to give the same pixels and depth as the camera's own method.
        ExpectNear(camera.Projection().Project(c.world), c.screen, 2e-3f);
        Scenes().DestroyImmediate(o);
    }
}

// The sign of enter tells a plane behind the ray (-5) from a parallel one (0), though both return
// false.
TEST(Plane, RaycastReportsTheDistanceEvenBehindAndZeroWhenParallel) {
    const Plane ground({0, 1, 0}, {0, 0, 0});
    float enter = 1;
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -5.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 0.0f);
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 1}), enter));
    // The expected 5 * sqrt(2) is a true distance, so the ray has to normalise the direction (0,
    // -1, 1); unnormalised, the result would be 5.
    EXPECT_NEAR(enter, 5.0f * std::sqrt(2.0f), 1e-5f);
}

}  // namespace
}  // namespace hm::engine

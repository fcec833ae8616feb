#include "platform/engine/render/WorldDrawList.h"

#include <gtest/gtest.h>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The Effects scene seen from 50 units above the origin: 50 pixels per world unit, the origin at
// the middle of a 1000 x 1000 screen, +x to the right and +z up the screen.
class WorldDrawListTest : public test::EngineFixture {
protected:
    WorldDrawListTest() {
        engine->GetScreen().SetSize(1000, 1000);
        Await(*Scenes().LoadSceneAsync("Effects"));
        SceneObject& eye = Scenes().CreateObject("Eye");
        eye.GetTransform().SetPosition({0, 50, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographicSize(10);
    }
    std::vector<DrawShape> Draw() { return BuildWorldDrawList(Scenes(), *camera, engine->GetTime().UnscaledTime()); }
    Camera* camera = nullptr;
};

TEST_F(WorldDrawListTest, ShapesAppearWhereTheCameraSeesThem) {
    const auto shapes = Draw();
    ASSERT_EQ(shapes.size(), 3u);  // hut, zombie (sorted after), beam
    const DrawShape& hut = shapes[0];
    ASSERT_EQ(hut.kind, DrawShape::Kind::Polygon);
    ASSERT_EQ(hut.points.size(), 4u);
    // The 2 x 2 hut at (-3, 3), turned 45 degrees: a diamond with corners sqrt(2) from its centre.
    ExpectNear(hut.points[0], {500 + 50 * (-3 - std::sqrt(2.0f)), 650});
    glm::vec2 centre(0);
    for (auto p : hut.points) centre += p / 4.0f;
    ExpectNear(centre, {350, 650});
    EXPECT_FLOAT_EQ(hut.color.r, 0.5f);

    const DrawShape& zombie = shapes[1];
    ASSERT_EQ(zombie.kind, DrawShape::Kind::Circle);
    ExpectNear(zombie.points[0], {650, 350});
    EXPECT_NEAR(zombie.radius, 25.0f, 0.05f);

    const DrawShape& beam = shapes[2];
    ASSERT_EQ(beam.kind, DrawShape::Kind::Line);
    ExpectNear(beam.points[0], {500, 500});
    ExpectNear(beam.points[1], {700, 500});
    EXPECT_NEAR(beam.thickness, 10.0f, 0.05f);
}

TEST_F(WorldDrawListTest, OverlayTintsAndSwitchedOffRenderersAreLeftOut) {
    auto* zombie = Scenes().Find("Zombie")->GetComponent<Renderer>();
    MaterialPropertyBlock block;
    zombie->GetPropertyBlock(block);
    block.SetVector(Renderer::kOverlayProperty, {1.5f, 0.5f, 0.5f, 0.0f});  // the damage flash
    zombie->SetPropertyBlock(block);
    const glm::vec4 c = zombie->DrawColor();
    EXPECT_FLOAT_EQ(c.r, 0.3f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.1f);
    block.SetVector(Renderer::kOverlayProperty, {1, 1, 1, 0});  // no tint
    zombie->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(zombie->DrawColor().g, 0.8f);
    zombie->SetEnabled(false);
    Scenes().Find("Hut")->SetActive(false);
    EXPECT_EQ(Draw().size(), 1u);  // the beam alone
}

TEST_F(WorldDrawListTest, EmissionsAreRecordedAndFadeOutOverTheirLifetime) {
    auto* sparks = Scenes().Find("Sparks")->GetComponent<ParticleSystem>();
    sparks->Emit(3);
    ParticleSystem::EmitParams params;
    params.position = glm::vec3(1, 0, 0);  // local space: (3, 0, 0)
    sparks->Emit(params, 1);
    ASSERT_EQ(sparks->Emits().size(), 2u);
    EXPECT_EQ(sparks->TotalEmitted(), 4);
    EXPECT_EQ(sparks->Emits()[1].worldPosition, glm::vec3(3, 0, 0));
    auto shapes = Draw();
    ASSERT_EQ(shapes.size(), 3u + 4u);
    ExpectNear(shapes[3].points[0], {600, 500});
    EXPECT_NEAR(shapes[3].radius, 15.0f, 0.05f);  // start size 2 x 0.15 world units
    EXPECT_FLOAT_EQ(shapes[3].color.g, 128.0f / 255.0f);
    for (int i = 0; i < 10; ++i) engine->RunFrame();
    EXPECT_LT(Draw()[3].color.a, 0.7f);
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_EQ(Draw().size(), 3u);
    sparks->SetSimulationSpace(ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(sparks->ToWorld({1, 0, 0}), glm::vec3(1, 0, 0));
    sparks->SetSimulationSpace(ParticleSystem::SimulationSpace::Custom);
    sparks->SetCustomSimulationSpace(&Scenes().Find("Zombie")->GetTransform());
    EXPECT_EQ(sparks->ToWorld({1, 0, 0}), glm::vec3(4, 0, -3));
    EXPECT_EQ(sparks->FromWorld({4, 0, -3}), glm::vec3(1, 0, 0));
}

TEST_F(WorldDrawListTest, LinePointsAreCheckedAndFollowTheirObject) {
    auto* beam = Scenes().Find("Beam")->GetComponent<LineRenderer>();
    EXPECT_THROW(beam->SetPosition(2, {}), core::ArgumentOutOfRangeException);
    beam->SetUseWorldSpace(false);
    Scenes().Find("Beam")->GetTransform().SetPosition({0, 0, 2});
    EXPECT_EQ(beam->WorldPositions()[1], glm::vec3(4, 1, 2));
}

}  // namespace
}  // namespace hm::engine

#include "platform/engine/physics/ColliderPointer.h"

#include <gtest/gtest.h>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

using Lines = std::vector<std::string>;

// A 2 x 2 building at the origin under a camera looking straight down (50 pixels per unit on a
// 1000 x 1000 screen, so the building covers pixels 450..550 both ways).
class ColliderPointerTest : public test::EngineFixture {
protected:
    ColliderPointerTest() {
        engine->GetScreen().SetSize(1000, 1000);
        SceneObject& eye = Scenes().CreateObject("Eye");
        eye.GetTransform().SetPosition({0, 50, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        eye.AddComponent<Camera>().SetOrthographicSize(10);
        SceneObject& building = Scenes().CreateObject("Building");
        building.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        AddProbe(building, "building");
        engine->RunFrame();
        Take();
    }
    void Click(glm::vec2 down, glm::vec2 up) {
        Input& input = engine->GetInput();
        input.MoveMouse(down);
        input.PressMouseButton(0);
        engine->RunFrame();
        input.MoveMouse(up);
        input.ReleaseMouseButton(0);
        engine->RunFrame();
    }
    Lines MouseLines() {
        Lines out;
        for (const auto& line : Take())
            if (line.find("Mouse") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(ColliderPointerTest, AClickOnTheColliderIsAButtonPress) {
    Click({500, 500}, {520, 490});
    EXPECT_EQ(MouseLines(), (Lines{"building:OnMouseDown", "building:OnMouseUp", "building:OnMouseUpAsButton"}));
}

TEST_F(ColliderPointerTest, ReleasingElsewhereIsNoButtonPress) {
    Click({500, 500}, {900, 900});
    EXPECT_EQ(MouseLines(), (Lines{"building:OnMouseDown", "building:OnMouseUp"}));
}

TEST_F(ColliderPointerTest, PressingBesideTheColliderSendsNothing) {
    Click({100, 100}, {500, 500});
    EXPECT_EQ(MouseLines(), Lines{});
}

// A touch screen's tap, or a headless run's: the finger is the pointer where no mouse is.
TEST_F(ColliderPointerTest, WithoutAMouseAFingersTapIsAButtonPress) {
    Input& input = engine->GetInput();
    input.SetMousePresent(false);
    input.PressFinger(0, {500, 500});
    input.ReleaseFinger(0);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(MouseLines(), (Lines{"building:OnMouseDown", "building:OnMouseUp", "building:OnMouseUpAsButton"}));

    input.SetMousePresent(true);  // the mouse's own click alone, as the window's taps bring one
    input.PressFinger(0, {500, 500});
    input.ReleaseFinger(0);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(MouseLines(), Lines{});
}

TEST_F(ColliderPointerTest, DisabledComponentsAreNotTold) {
    Scenes().Find("Building")->GetComponent<test::Probe>()->SetEnabled(false);
    Click({500, 500}, {500, 500});
    EXPECT_EQ(MouseLines(), Lines{});
}

}  // namespace
}  // namespace hm::engine

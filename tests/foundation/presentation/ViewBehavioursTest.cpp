// The view behaviours: blinking colours, press scaling, link clicks and click sounds.
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/presentation/BlinkColor.h"
#include "foundation/presentation/OneShotSound.h"
#include "foundation/presentation/PlaySoundOnClick.h"
#include "foundation/presentation/TMPLinkHandler.h"
#include "foundation/presentation/UiScaleOnPress.h"
#include "platform/ui/views/ViewInstance.h"

namespace Plugins::Vantor {
namespace {

using hm::ui::Color;

// Holds one small view with an image, a text and a button, on which the behaviours act directly,
// without an engine. The sound player is static and is reset after each test, since it may refer
// to a test's local variables.
class ViewBehavioursTest : public ::testing::Test {
protected:
    ViewBehavioursTest()
        : instance(hm::ui::ViewTemplate::Parse("Shop", R"({"root": {"type": "panel", "children": [
              {"type": "image", "name": "glow"}, {"type": "text", "name": "terms", "text": "Read the terms"},
              {"type": "button", "name": "buy"}]}})")) {}
    ~ViewBehavioursTest() override { BWK::Hollowmere::Scripts::OneShotSound::ResetForTests(); }

    // The result is dereferenced unchecked, so the name has to be one from the template above.
    hm::ui::ViewNode& Node(const char* name) { return *instance.FindNode(name); }
    hm::ui::ViewInstance instance;
};

TEST_F(ViewBehavioursTest, BlinkReachesItsColourAfterHalfAPeriodAndRestsOnTheDefault) {
    const Color off = Color::Rgba(0, 0, 0);
    const Color on = Color::Rgba(1, 1, 1);
    TMPBlinkColor blink;
    blink.text = &Node("terms");
    blink.defaultColor = off;
    blink.blinkColor = on;
    // With this speed the sine is sin(pi * time): it peaks at time 0.5 and turns negative after 1.
    blink.speed = std::numbers::pi_v<float>;
    blink.time = 7.0f;
    blink.SetEnabled(true);  // restarts the time
    // A step colours from the time before it and then adds its own length. The fourth step
    // therefore still uses time 0.375, where the sine is about 0.92. Steps of 0.125 add up exactly
    // in floating point, so the fifth hits 0.5 precisely.
    for (int step = 0; step < 4; ++step) blink.Step(0.125f);
    EXPECT_LT(Node("terms").TextColor().r, 1.0f);
    blink.Step(0.125f);  // coloured from time 0.5
    EXPECT_EQ(Node("terms").TextColor(), on);
    for (int step = 0; step < 5; ++step) blink.Step(0.125f);  // time 1.125: sine negative
    EXPECT_EQ(Node("terms").TextColor(), off);
    // Puts the wrong colour on the text, so that the reset by disabling can be seen.
    Node("terms").SetTextColor(on);
    blink.SetEnabled(false);
    EXPECT_EQ(Node("terms").TextColor(), off) << "disabling puts the default back";
    blink.Step(0.125f);
    EXPECT_EQ(Node("terms").TextColor(), off) << "a disabled behaviour is not stepped";
}

TEST_F(ViewBehavioursTest, ImageBlinkTintsTheImage) {
    ImgBlinkColor blink;
    blink.image = &Node("glow");
    blink.defaultColor = Color::Rgba(0, 0, 0);
    blink.blinkColor = Color::Rgba(1, 0, 0);
    blink.SetEnabled(true);
    blink.Step(0.0f);
    EXPECT_EQ(Node("glow").GetColor(), Color::Rgba(0, 0, 0));
    // This step still colours from time 0 and then moves the time to the sine's peak; the zero
    // step after it shows the peak's colour.
    blink.Step(std::numbers::pi_v<float> / 2.0f);
    blink.Step(0.0f);
    EXPECT_EQ(Node("glow").GetColor(), Color::Rgba(1, 0, 0));
}

TEST_F(ViewBehavioursTest, PressScalesADisabledButtonOnlyOnTheWayBack) {
    UiScaleOnPress press;
    press.node = &Node("buy");
    press.SetEnabled(true);
    press.OnPointerDown();
    press.Step(0.016f);  // with the defaults the first step already snaps
    EXPECT_EQ(press.LocalScale(), glm::vec3(0.95f, 0.95f, 1.0f));
    EXPECT_FALSE(press.animating);

    press.OnPointerUp();
    press.Step(0.016f);
    Node("buy").SetInteractable(false);
    // Leaves the scale a little off by hand, so that the release has a way back to animate.
    press.SetLocalScale(glm::vec3(0.97f, 0.97f, 1.0f));
    press.OnPointerDown();
    EXPECT_FALSE(press.animating) << "a button that is not interactable does not shrink";
    press.OnPointerUp();
    // The release isn't held back by the button's state, so a button disabled while pressed
    // doesn't stay small.
    EXPECT_TRUE(press.animating);
    press.Step(0.016f);
    EXPECT_EQ(press.LocalScale(), glm::vec3(1.0f));
}

TEST_F(ViewBehavioursTest, PressMovesAtMostItsSpeedUntilClose) {
    UiScaleOnPress press;
    press.node = &Node("glow");  // not a button: always presses
    press.pressedScale = glm::vec3(0.5f, 0.5f, 1.0f);
    press.lerpSpeed = 1.0f;
    press.SetEnabled(true);
    press.OnPointerDown();
    press.Step(0.1f);
    EXPECT_TRUE(press.animating);
    // The speed limits the length of the whole scale vector's change, not that of one axis: 1.0 *
    // 0.1 s = 0.1.
    EXPECT_NEAR(glm::length(press.LocalScale() - glm::vec3(1.0f)), 0.1f, 1e-6f);
    // The way is sqrt(0.5 * 0.5 + 0.5 * 0.5), about 0.707, so ten more steps of 0.1 are plenty.
    // The last one snaps, which is why the exact comparison below holds.
    for (int step = 0; step < 10 && press.animating; ++step) press.Step(0.1f);
    EXPECT_EQ(press.LocalScale(), press.pressedScale);
}

TEST_F(ViewBehavioursTest, OnlyAClickOnALinkRaisesItsId) {
    TMPLinkHandler handler;
    handler.targetText = &Node("terms");
    // Stands in for the text's link lookup: x from 100 up to but not including 200 is a link, so
    // the click at 40 misses and the one at 150 hits.
    handler.findLink = [](const hm::ui::ViewNode&, glm::vec3 point,
                          const hm::engine::Camera*) -> std::optional<std::string> {
        if (point.x >= 100 && point.x < 200) return "terms_of_use";
        return std::nullopt;
    };
    std::vector<std::string> clicked;
    handler.onLinkClick.Subscribe([&](const std::string& id) { clicked.push_back(id); });
    handler.OnPointerClick({.position = {40.0f, 10.0f}});
    EXPECT_TRUE(clicked.empty());
    handler.OnPointerClick({.position = {150.0f, 10.0f}});
    EXPECT_EQ(clicked, (std::vector<std::string>{"terms_of_use"}));
}

TEST_F(ViewBehavioursTest, ClickSoundPlaysOncePerClickFromStartUntilDestroyed) {
    std::vector<std::string> played;
    BWK::Hollowmere::Scripts::OneShotSound::SetPlayer([&](const std::string& sound) { played.push_back(sound); });
    {
        // The inner scope destroys the behaviour while the button lives on, so the click after it
        // shows whether the subscription was removed.
        BWK::Hollowmere::Scripts::PlaySoundOnClick sound;
        sound.button = &Node("buy");
        sound.sound = "sounds/Click";
        Node("buy").Click();
        EXPECT_TRUE(played.empty()) << "not started yet";
        sound.SetEnabled(true);
        sound.SetEnabled(false);
        // A second subscription on enabling again would play the sound twice for the click below.
        sound.SetEnabled(true);  // starts once
        Node("buy").Click();
        EXPECT_EQ(played, (std::vector<std::string>{"sounds/Click"}));
    }
    Node("buy").Click();
    EXPECT_EQ(played.size(), 1u);
    EXPECT_TRUE(Node("buy").OnClick().Empty());
}

}  // namespace
}  // namespace Plugins::Vantor

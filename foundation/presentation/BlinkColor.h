#pragma once
// Blinking colours: each step the colour is the clamped blend from `defaultColor` to
// `blinkColor` by sin(time x speed), then `time` advances by the step (the game's scaled frame
// time). While the sine is negative the blend clamps to 0, so the colour rests on
// `defaultColor` for half of each period; with `speed` pi it reaches `blinkColor` half a second
// after being enabled. Enabling restarts the time; disabling puts `defaultColor` back.
// `ImgBlinkColor` blinks an image node's colour, `TMPBlinkColor` a text node's text colour.

#include "foundation/presentation/ViewBehaviour.h"
#include "platform/ui/views/ViewNode.h"

namespace Plugins::Vantor {

// The engine's clamped colour blend: a + (b - a) x clamp(t, 0, 1).
hm::ui::Color LerpColor(const hm::ui::Color& a, const hm::ui::Color& b, float t);

class ImgBlinkColor : public ViewBehaviour {
public:
    hm::ui::ViewNode* image = nullptr;  // not owned
    hm::ui::Color defaultColor{};
    hm::ui::Color blinkColor{};
    float speed = 1.0f;
    float time = 0.0f;  // seconds since enabled

protected:
    void OnEnable() override { time = 0.0f; }
    void Update(float deltaTime) override;
    void OnDisable() override;
};

class TMPBlinkColor : public ViewBehaviour {
public:
    hm::ui::ViewNode* text = nullptr;  // not owned
    hm::ui::Color defaultColor{};
    hm::ui::Color blinkColor{};
    float speed = 1.0f;
    float time = 0.0f;

protected:
    void OnEnable() override { time = 0.0f; }
    void Update(float deltaTime) override;
    void OnDisable() override;
};

}  // namespace Plugins::Vantor

/*
 * Drives a node's colour from a sine of the time since enabling; both behaviours share LerpColor
 * and differ only in the colour they set.
 */
#include "foundation/presentation/BlinkColor.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Vantor {

hm::ui::Color LerpColor(const hm::ui::Color& a, const hm::ui::Color& b, float t) {
    // Holds back the sine's negative half, which would otherwise push channels beyond `a`. With
    // 0.2, 1.0 and t 0.5 a channel becomes 0.6.
    t = std::clamp(t, 0.0f, 1.0f);
    return hm::ui::Color::Rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                               a.a + (b.a - a.a) * t);
}

void ImgBlinkColor::Update(float deltaTime) {
    // Drawn before the time advances, so the first step after enabling shows sin(0), the default
    // colour.
    if (image) image->SetColor(LerpColor(defaultColor, blinkColor, std::sin(time * speed)));
    time += deltaTime;
}

void ImgBlinkColor::OnDisable() {
    if (image) image->SetColor(defaultColor);
}

void TMPBlinkColor::Update(float deltaTime) {
    if (text) text->SetTextColor(LerpColor(defaultColor, blinkColor, std::sin(time * speed)));
    time += deltaTime;
}

void TMPBlinkColor::OnDisable() {
    if (text) text->SetTextColor(defaultColor);
}

}  // namespace Plugins::Vantor

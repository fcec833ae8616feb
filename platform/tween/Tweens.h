#pragma once
// Making tweens. Each function returns a tween that already plays on the default runner.
//
//   tween::Move(label, counterPosition, 1.0f).SetEase(Ease::InQuad).OnComplete(land);
//   tween::PunchScale(counter, glm::vec3(0.1f), 1.0f, 3, 1.0f);
//   tween::To([&] { return shown; }, [&](const float& v) { shown = v; }, 1.0f, 0.85f).SetDelay(0.25f);
//
// Rotate interpolates local Euler angles component by component (degrees), so -180 to 0 turns
// through half a circle rather than taking a shortest path. Colours are RGBA in 0..1.

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>

namespace hm::tween {

ValueTweenHandle<float> To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                           float duration);
ValueTweenHandle<glm::vec2> To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                               glm::vec2 end, float duration);
ValueTweenHandle<glm::vec3> To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                               glm::vec3 end, float duration);
// Colours.
ValueTweenHandle<glm::vec4> To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                               glm::vec4 end, float duration);

ValueTweenHandle<glm::vec3> Move(ITransformTarget& target, glm::vec3 end, float duration);
ValueTweenHandle<glm::vec3> LocalMove(ITransformTarget& target, glm::vec3 end, float duration);
ValueTweenHandle<glm::vec3> Scale(ITransformTarget& target, glm::vec3 end, float duration);
ValueTweenHandle<glm::vec3> Rotate(ITransformTarget& target, glm::vec3 endEulerAngles, float duration);
ValueTweenHandle<float> Fade(IFadeTarget& target, float endAlpha, float duration);

// Shakes the local scale out by `punch` and back, `vibrato` times, the swings shrinking to
// nothing by the end, where the scale is what it was at the start. `elasticity` (0..1) is how far
// each swing goes past the start on the way back: 0 never below it, 1 as far as it went out.
// The ease does not apply.
Tween PunchScale(ITransformTarget& target, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// An empty sequence, playing on the default runner.
Sequence NewSequence();

}  // namespace hm::tween

/*
 * Turns clamped progress into eased progress with one closed formula for each curve, and keeps no
 * state between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace hm::tween {

namespace {
constexpr float kBackOvershoot = 1.70158f;  // the usual Back curve: about 10 % overshoot
}

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InBack:
            // At t = 0.5 this is 0.25 * (1.35 - 1.70), about -0.09: the value first backs away
            // from the end.
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::OutExpo:
            // Reaches only about 0.999 as t nears 1; the check at the top gives the exact 1.
            return 1.0f - std::pow(2.0f, -10.0f * t);
    }
    return t;
}

}  // namespace hm::tween

#pragma once
// Easing curves: progress 0..1 in, eased progress out (the Back curves overshoot).

namespace hm::tween {

enum class Ease { Linear, InQuad, OutQuad, InCubic, OutCubic, InBack, OutBack, OutExpo };

// What a tween uses when it is not told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace hm::tween

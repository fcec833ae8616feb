#pragma once
// The phase of the finger a FingerInput follows, as one call sees it.

namespace Velloran {

enum class FingerState { None = 0, Down = 1, Pressed = 2, Up = 3 };

}  // namespace Velloran

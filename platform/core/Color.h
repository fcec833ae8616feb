#pragma once
// An RGBA colour of four single-precision channels, nominally 0 to 1 (not clamped).

namespace hm::core {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace hm::core

#pragma once
// Four insets in canvas units that the extenders of a RectFilter add up.

namespace Velloran::SafeArea {

struct SafeAreaOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    SafeAreaOffset() = default;
    SafeAreaOffset(float left, float right, float top, float bottom)
        : left(left), right(right), top(top), bottom(bottom) {}

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

}  // namespace Velloran::SafeArea

#pragma once
// An axis-aligned rectangle: origin (x, y) at its lower-left corner, width and height.
// Screen rectangles are in pixels with y up from the bottom edge.

namespace hm::engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace hm::engine

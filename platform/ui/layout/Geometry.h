#pragma once
// Plain geometry and colour values of the UI, in layout units (the design canvas is
// `kReferenceWidth` units wide; the drawing backend scales to pixels).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm::ui {

inline constexpr float kReferenceWidth = 1080.0f;   // layout units across the design canvas
inline constexpr float kReferenceHeight = 1920.0f;  // layout units down the design canvas

// Where children sit along an axis; Stretch gives them the whole axis.
enum class Align { Start, Center, End, Stretch };

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Size {
    float width = 0;
    float height = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static Insets All(float v) { return {v, v, v, v}; }
    Rect Deflate(Rect r) const;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color Rgba(float r, float g, float b, float a = 1) { return Color{r, g, b, a}; }
    static constexpr Color Transparent() { return Color{0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<Color> Parse(std::string_view text);
    static Color FromRgba32(uint32_t rgba);
    Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
    std::string ToHex() const;
};

}  // namespace hm::ui

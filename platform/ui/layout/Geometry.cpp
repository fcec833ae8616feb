/*
 * Shrinks rectangles by insets and converts colours between hex text, packed RGBA and float
 * channels.
 */
#include "platform/ui/layout/Geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace hm::ui {

// Oversized insets give zero size, not a negative one, but the origin still moves: width 20 with
// 16 on both sides becomes width 0 at x + 16.
Rect Insets::Deflate(Rect r) const {
    const float w = std::max(0.0f, r.width - left - right);
    const float h = std::max(0.0f, r.height - top - bottom);
    return Rect{r.x + left, r.y + top, w, h};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first non-hex character, so the end check is what rejects
    // "#12G456".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Six digits get an opaque alpha: "#102030" becomes 0x102030FF.
    return FromRgba32(text.size() == 7 ? (value << 8) | 0xFFu : value);
}

Color Color::FromRgba32(uint32_t rgba) {
    return Color{static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

std::string Color::ToHex() const {
    // Clamping keeps each channel to two digits; 0.5 rounds to 128, written as 80.
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", channel(r), channel(g), channel(b), channel(a));
    return buffer;
}

}  // namespace hm::ui

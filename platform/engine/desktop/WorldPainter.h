#pragma once
// Paints a built WorldDrawList on a Dear ImGui draw list (the background one on the desktop):
// screen pixels (origin lower-left) become ImGui's points (origin upper-left) through the
// window's pixel scale. Polygons are written straight into the draw list without anti-aliasing
// (thousands of small shapes a frame); lines and texts go through ImGui's own calls.
// With 16-bit indices and a renderer that cannot offset vertices, a list holds at most 65536
// vertices: the world stops there (logged once) instead of drawing garbage.

struct ImDrawList;
struct ImFont;

namespace hm::engine {

class WorldDrawList;

struct WorldPaintTarget {
    float pixelScale = 1.0f;   // drawable pixels per ImGui point
    float pixelHeight = 0.0f;  // drawable height in pixels
    ImFont* font = nullptr;    // for texts; the draw list's current font when null
};

void PaintWorld(const WorldDrawList& world, ImDrawList& draw, const WorldPaintTarget& target);

}  // namespace hm::engine

/*
 * Walks the world's primitives in order and turns each into Dear ImGui geometry, so later ones
 * land on top of earlier ones. Neighbouring polygons are gathered into runs: one pass counts their
 * vertices and indices, the space is reserved once, and a second pass fills it through raw
 * pointers. Both passes have to skip the same polygons, or the reserved space and the written data
 * would differ. Polylines and texts are converted one at a time.
 */
#include "platform/engine/desktop/WorldPainter.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/render/WorldDrawList.h"

namespace hm::engine {
namespace {

constexpr int kMaxSmallIndexVertices = 1 << 16;
constexpr float kTextShadowAlpha = 0.6f;
constexpr int kRunVertices = 4096;  // at most this many vertices reserved at once

}  // namespace

void PaintWorld(const WorldDrawList& world, ImDrawList& draw, const WorldPaintTarget& target) {
    static_assert(IM_COL32_R_SHIFT == 0 && IM_COL32_A_SHIFT == 24, "DrawPrimitive packs red lowest, alpha highest");
    // A zero or negative pixel scale falls back to 1. At a scale of 2 and a height of 1920 pixels,
    // the point (100, 1920) becomes (50, 0), on the top edge.
    const float scale = target.pixelScale > 0.0f ? 1.0f / target.pixelScale : 1.0f;
    auto at = [&](glm::vec2 p) { return ImVec2(p.x * scale, (target.pixelHeight - p.y) * scale); };
    const bool offsets = (draw.Flags & ImDrawListFlags_AllowVtxOffset) != 0;
    // Polygons carry no picture: each vertex samples the font atlas's white pixel, which leaves
    // its own colour unchanged.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    ImFont* font = target.font ? target.font : ImGui::GetFont();
    std::vector<ImVec2> line;
    const std::vector<glm::vec2>& points = world.Points();
    const std::vector<DrawPrimitive>& prims = world.Primitives();
    // No step in the loop header: a polygon run moves i to its end, the other kinds advance it by
    // one.
    for (size_t i = 0; i < prims.size();) {
        const DrawPrimitive& prim = prims[i];
        if (prim.kind == DrawPrimitive::Kind::Polygon) {
            // A run of polygons goes in with one reservation (most of the world is small polygons).
            int vertices = 0, indices = 0;
            size_t end = i;
            for (; end < prims.size() && prims[end].kind == DrawPrimitive::Kind::Polygon && vertices < kRunVertices;
                 ++end) {
                // Fewer than three points or zero alpha draw nothing; the filling loop repeats
                // this test, as the reservation must match what is written.
                if (prims[end].count < 3 || (prims[end].rgba >> 24) == 0) continue;
                vertices += static_cast<int>(prims[end].count);
                // A fan of n points has n - 2 triangles: a pentagon takes 5 vertices and 9
                // indices.
                indices += (static_cast<int>(prims[end].count) - 2) * 3;
            }
            if (!offsets && draw.VtxBuffer.Size + vertices >= kMaxSmallIndexVertices) {
                static bool logged = false;
                if (!logged)
                    core::Log::Warning("World", "Too many shapes for this OpenGL driver; the world is cut short");
                logged = true;
                return;
            }
            // May grow the buffers or start a new vertex offset, which resets the current index,
            // so the pointers and the index are read only after it.
            draw.PrimReserve(indices, vertices);
            // Local write pointers: the draw list's own members would be reloaded after every store.
            ImDrawVert* vertex = draw._VtxWritePtr;
            ImDrawIdx* idx = draw._IdxWritePtr;
            auto index = static_cast<unsigned>(draw._VtxCurrentIdx);
            for (; i < end; ++i) {
                const DrawPrimitive& poly = prims[i];
                if (poly.count < 3 || (poly.rgba >> 24) == 0) continue;
                const glm::vec2* p = points.data() + poly.first;
                for (unsigned k = 0; k < poly.count; ++k, ++vertex) {
                    vertex->pos = at(p[k]);
                    vertex->uv = white;
                    vertex->col = poly.rgba;
                }
                // Fan around the first point, which suits convex shapes: four points give (0, 1,
                // 2) and (0, 2, 3).
                for (unsigned k = 2; k < poly.count; ++k) {
                    idx[0] = static_cast<ImDrawIdx>(index);
                    idx[1] = static_cast<ImDrawIdx>(index + k - 1);
                    idx[2] = static_cast<ImDrawIdx>(index + k);
                    idx += 3;
                }
                index += poly.count;
            }
            // Hand the positions back, since ImGui's next call goes on writing from them.
            draw._VtxWritePtr = vertex;
            draw._IdxWritePtr = idx;
            draw._VtxCurrentIdx = index;
            continue;
        }
        ++i;
        if ((prim.rgba >> 24) == 0) continue;
        switch (prim.kind) {
            case DrawPrimitive::Kind::Polygon:
                break;
            case DrawPrimitive::Kind::Polyline:
                line.clear();
                for (unsigned k = 0; k < prim.count; ++k) line.push_back(at(points[prim.first + k]));
                draw.AddPolyline(line.data(), static_cast<int>(line.size()), prim.rgba,
                                 prim.closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                 std::max(prim.width * scale, 1.0f));
                break;
            case DrawPrimitive::Kind::Text: {
                const std::string& text = world.Text(prim);
                // For texts the primitive's width field holds the font size in pixels.
                const float size = prim.width * scale;
                const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str(), text.c_str() + text.size());
                const ImVec2 centre = at(points[prim.first]);
                const ImVec2 corner(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f);
                // A dark copy under it keeps the text readable on light ground and roofs.
                const auto shadowAlpha = static_cast<ImU32>(static_cast<float>(prim.rgba >> 24) * kTextShadowAlpha);
                // Only the alpha bits are set, which makes the shadow black: an alpha of 255 gives
                // 153. It goes in first so that the text covers it.
                draw.AddText(font, size, ImVec2(corner.x + 1.0f, corner.y + 1.0f), shadowAlpha << IM_COL32_A_SHIFT,
                             text.c_str(), text.c_str() + text.size());
                draw.AddText(font, size, corner, prim.rgba, text.c_str(), text.c_str() + text.size());
                break;
            }
        }
    }
}

}  // namespace hm::engine

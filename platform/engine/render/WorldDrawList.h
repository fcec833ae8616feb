#pragma once
// What the world drawing shows in one frame, as plain shapes in screen pixels (origin lower-left).
// It is built without any drawing library, so tests check it headless; the desktop backend paints
// it on Dear ImGui's background draw list (desktop/WorldPainter.h).
//
// `Build` looks through one camera at the engine's live drawables (DrawRegistry):
// - first the world: renderers (flat boxes and discs, prisms, cylinders, figures, bullets), lines
//   and the particle emissions still within their lifetime, by sorting order, then far to near
//   (the depth of their base point along the camera's forward axis), then by object;
// - then the bars, then the texts, each far to near.
// Faces are lit by WorldLight; figures and bullets cast a translucent shadow on the ground under
// them. Whatever lies outside the camera's near..far range or off the screen is left out. The
// hoverable renderer under the pointer is marked hovered; hovered and selected renderers are
// drawn lighter with an outline round their top.
// The buffers are kept from one build to the next, so a frame like the last allocates nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"

namespace hm::engine {

class Camera;
class DrawRegistry;
class Drawable;
class ScreenProjection;
class Transform;
class WorldLight;

// One filled convex polygon, polyline or text, in drawing order.
struct DrawPrimitive {
    enum class Kind : std::uint8_t { Polygon, Polyline, Text };
    Kind kind = Kind::Polygon;
    bool closed = false;      // polylines: the last point joins the first
    std::uint32_t first = 0;  // the first point in Points(); a text's centre
    std::uint32_t count = 0;  // points
    float width = 0.0f;       // pixels: a polyline's thickness, a text's height
    std::uint32_t text = 0;   // texts: the index in Texts()
    std::uint32_t rgba = 0;   // lit, 8 bits a channel, red lowest; alpha 0 draws nothing

    glm::vec4 Color() const;
    static std::uint32_t Pack(glm::vec4 color);
};

// One drawable's part of the frame.
struct DrawItem {
    enum class Kind : std::uint8_t { Box, Circle, Figure, Bullet, Line, Particle, Bar, Text };
    Kind kind = Kind::Box;
    Renderer::Highlight highlight = Renderer::Highlight::None;
    bool hoverable = false;
    int objectId = 0;        // the InstanceId of the drawable's scene object
    float depth = 0.0f;      // world units in front of the camera, of its base point
    glm::vec2 anchor{0.0f};  // screen pixels of its base point
    // Before the light: a renderer's DrawColor (base times overlay), a line's or an emission's
    // colour, a bar's fill, a text's colour.
    glm::vec4 color{1.0f};
    std::uint32_t firstPrimitive = 0;
    std::uint32_t primitiveCount = 0;
};

struct WorldDrawOptions {
    double now = 0.0;                    // Time::UnscaledTime; particle ages count from it
    std::optional<glm::vec2> pointer{};  // screen pixels of a mouse over the world (not over UI)
    RenderSettings lighting{};           // the scene's ambient light
};

class WorldDrawList {
public:
    WorldDrawList();
    ~WorldDrawList();
    WorldDrawList(WorldDrawList&&) noexcept;
    WorldDrawList& operator=(WorldDrawList&&) noexcept;

    void Build(const DrawRegistry& drawables, const Camera& camera, const WorldDrawOptions& options);

    const std::vector<DrawItem>& Items() const { return items_; }
    const std::vector<DrawPrimitive>& Primitives() const { return primitives_; }
    const std::vector<glm::vec2>& Points() const { return points_; }
    const std::string& Text(const DrawPrimitive& text) const { return texts_[text.text]; }
    std::span<const DrawPrimitive> PrimitivesOf(const DrawItem& item) const {
        return {primitives_.data() + item.firstPrimitive, item.primitiveCount};
    }
    std::span<const glm::vec2> PointsOf(const DrawPrimitive& primitive) const {
        return {points_.data() + primitive.first, primitive.count};
    }
    // The position in Items() of an object's first item; -1 when it drew nothing.
    int IndexOf(int objectId) const;
    // The object whose renderer the pointer is over (0 for none).
    int HoveredObject() const { return hovered_; }

private:
    // What a renderer's shape needs, read from it and its transform while collecting, so the
    // drawing in sorted order does not go back to scattered objects.
    struct Placed {
        glm::vec3 position;
        glm::vec3 scale;  // absolute lossy scale
        glm::vec3 forward;
        glm::vec4 color;  // DrawColor
        glm::vec2 size;
        float height;
        Renderer::Shape shape;
        Renderer::Highlight highlight;
        bool hoverable;
        // A prism is drawn in columns x rows pieces (sorted each on its own, so a unit beside a
        // long wall is drawn on the right side of it); `nearest` is the piece nearest the camera.
        std::uint16_t columns;
        std::uint16_t rows;
        std::uint32_t nearest;
    };
    struct Pending {
        int order;
        float depth;
        int id;
        std::uint32_t sub;  // a particle system's emission, a prism's piece
        const Drawable* drawable;
        const Transform* transform;
        glm::vec2 anchor;
        std::uint8_t kind;  // Drawable::Kind, so sorted drawing need not touch the drawable
        Placed placed;      // renderers
    };
    // Sorting order and depth in `high`, object and collection order in `low`: sorting these
    // small keys moves far less memory than sorting the entries.
    struct SortKey {
        std::uint64_t high;
        std::uint64_t low;
        friend bool operator<(const SortKey& a, const SortKey& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        }
    };
    void Sort(const std::vector<Pending>& entries, std::vector<SortKey>& keys) const;

    void Collect(const Drawable& drawable, const Transform& transform, const ScreenProjection& view, float nearPlane,
                 float farPlane, double now);
    void Emit(const Pending& p, const ScreenProjection& view, const WorldLight& light, double now);
    void EmitRenderer(const Pending& p, const ScreenProjection& view, const WorldLight& light);
    void EmitBox(const Transform& t, const Placed& s, std::uint32_t piece, const ScreenProjection& view,
                 const WorldLight& light, bool outline);
    void EmitCircle(const Placed& s, const ScreenProjection& view, const WorldLight& light, bool outline);
    // `base`: the screen point of its feet.
    void EmitFigure(const Placed& s, glm::vec2 base, const ScreenProjection& view, const WorldLight& light);
    void EmitBullet(const Placed& s, const ScreenProjection& view);
    void MarkHovered(glm::vec2 pointer);
    void ApplyHighlight(DrawItem& item);

    DrawItem& BeginItem(DrawItem::Kind kind, const Pending& p, glm::vec4 color);
    void EndItem(DrawItem& item);
    // Adds a primitive over the points pushed since `firstPoint`.
    void AddPolygon(std::uint32_t firstPoint, glm::vec4 color);
    void AddPolyline(std::uint32_t firstPoint, glm::vec4 color, float width, bool closed);
    std::uint32_t PointCount() const { return static_cast<std::uint32_t>(points_.size()); }

    struct Rounds;
    // Round outlines (`pixelRadius` picks how many points): a ground circle of `radius` world
    // units whose screen axes are ux, uz; a circle of `pixels` on the screen; an upright cylinder
    // between two screen points (uy: the screen axis of world up).
    void PushEllipse(glm::vec2 centre, glm::vec2 ux, glm::vec2 uz, float radius, float pixelRadius);
    void PushCircle(glm::vec2 centre, float pixels);
    void PushCylinder(glm::vec2 base, glm::vec2 top, glm::vec2 ux, glm::vec2 uy, glm::vec2 uz, float radius,
                      float pixelRadius);

    std::vector<Pending> world_;
    std::vector<SortKey> worldOrder_;
    std::vector<SortKey> overlayOrder_;
    std::vector<Pending> overlay_;
    std::vector<DrawItem> items_;
    std::vector<DrawPrimitive> primitives_;
    std::vector<glm::vec2> points_;
    std::vector<std::string> texts_;
    std::unique_ptr<Rounds> rounds_;
    // How figures are lit: the same for all of them in an orthographic view, so found once a frame.
    struct FigureLight {
        bool ready = false;
        glm::vec3 side{0.0f};  // the horizontal direction towards the camera
        glm::vec3 body{1.0f};
        glm::vec3 head{1.0f};
    } figureLight_;
    size_t textCount_ = 0;
    int hovered_ = 0;
};

}  // namespace hm::engine

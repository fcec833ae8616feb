#include "platform/engine/render/WorldDrawList.h"

// Sections: constants and small helpers · outlines of ellipses and cylinders · collecting and
// sorting · renderers (boxes, circles, figures, bullets) · lines, particles, bars, texts ·
// highlight and hover.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/WorldBar.h"
#include "platform/engine/render/WorldLight.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

// ---------------------------------------------------------------- constants and small helpers

constexpr float kPi = 3.14159265f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kMinPixels = 1.0f;      // thinnest line
constexpr float kCullMargin = 8.0f;     // pixels beyond the screen edge a shape may reach
constexpr float kFacingCamera = 1e-4f;  // a face turned less towards the camera is edge-on
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.28f};
constexpr size_t kPrefetchAhead = 12;  // entries
constexpr float kPiece = 2.5f;         // world units: the longest side of a prism's piece (a grid cell)
constexpr float kMaxPieces = 64.0f;    // a side
constexpr size_t kCacheLine = 64;      // bytes

// Figure proportions, in parts of its width (w) and height (h).
constexpr float kFigureDefaultHeight = 2.0f;  // heights per width without a height
constexpr float kShadowRadius = 0.55f;        // w
constexpr float kShadowDetail = 0.5f;         // of a shape's points for its size
constexpr float kBodyRadius = 0.38f;          // w
constexpr float kBodyHeight = 0.62f;          // h
constexpr float kHeadRadius = 0.19f;          // h, at most kHeadMaxRadius w
constexpr float kHeadMaxRadius = 0.42f;       // w
constexpr float kHeadSink = 0.15f;            // of the head's radius, into the body
constexpr float kNoseLength = 1.2f;           // head radii from the head's centre
constexpr float kNoseWidth = 0.45f;           // head radii
constexpr float kNoseShade = 0.35f;           // of the body colour
constexpr float kCapsuleBelow = 4.5f;         // pixels of head radius: smaller figures are capsules
constexpr float kCapsuleTop = 0.6f;           // head radii the capsule rises above the head's centre
constexpr float kHeadTilt = 2.0f;             // a head is lit as a face this much more up than sideways

// Bullets: a bright tip at the front of the streak.
constexpr float kBulletTipLift = 0.45f;  // towards white
constexpr float kBulletShadowWidths = 1.5f;
constexpr float kMinBulletPixels = 1.5f;

// Particles (the stand-in has no simulation): dots on a ring inside the emission shape.
constexpr float kDotWorldRadius = 0.15f;  // world units per unit of start size
constexpr int kMaxDotsPerEmit = 8;

// Bars.
constexpr float kMinBarWidth = 10.0f;  // pixels
constexpr float kMinBarHeight = 3.0f;  // pixels
constexpr float kBarBorder = 1.0f;     // pixels of background round the fill

// Highlight.
constexpr float kHoverLift = 0.22f;  // towards white
constexpr float kSelectLift = 0.38f;
constexpr glm::vec4 kOutlineColor{1.0f, 0.94f, 0.62f, 1.0f};
constexpr float kHoverOutline = 2.0f;  // pixels
constexpr float kSelectOutline = 3.0f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec4 Lift(glm::vec4 c, float amount) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a); }

// The step counts of round outlines (per half circle), chosen by their size in pixels.
constexpr int kStepCounts[] = {2, 3, 5, 8, 16};
constexpr int kMaxSteps = 16;

int StepIndex(float pixelRadius) {
    if (pixelRadius < 2.5f) return 0;
    if (pixelRadius < 6.0f) return 1;
    if (pixelRadius < 14.0f) return 2;
    if (pixelRadius < 40.0f) return 3;
    return 4;
}

bool OnScreen(glm::vec2 at, float reach, const Rect& screen) {
    const float r = reach + kCullMargin;
    return at.x >= screen.x - r && at.x <= screen.XMax() + r && at.y >= screen.y - r && at.y <= screen.YMax() + r;
}

bool Inside(std::span<const glm::vec2> polygon, glm::vec2 p) {
    if (polygon.size() < 3) return false;
    float sign = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const float c = Cross(polygon[(i + 1) % polygon.size()] - polygon[i], p - polygon[i]);
        if (c == 0.0f) continue;
        if (sign == 0.0f)
            sign = c;
        else if ((c > 0.0f) != (sign > 0.0f))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- outlines of ellipses and cylinders

namespace {

struct RoundSet {
    glm::vec2 ux{std::nanf("")}, uz{std::nanf("")}, axis{std::nanf("")};  // what it was made for
    std::array<glm::vec2, 2 * kMaxSteps + 2> at{};
    std::uint32_t count = 0;
};

void PushRound(std::vector<glm::vec2>& points, const RoundSet& set, glm::vec2 centre, float radius) {
    const size_t first = points.size();
    points.resize(first + set.count);
    glm::vec2* out = points.data() + first;
    for (std::uint32_t k = 0; k < set.count; ++k) out[k] = centre + set.at[k] * radius;
}

}  // namespace

// Round outlines as offsets from their centre per unit of radius. They depend only on the screen
// axes, which an orthographic view keeps the same for every shape of a frame, so each set is
// made again only when the axes it was made for change.
struct WorldDrawList::Rounds {
    using Set = RoundSet;
    Set ground[std::size(kStepCounts)];    // ellipses of ground circles
    Set screen[std::size(kStepCounts)];    // circles on the screen
    Set cylinder[std::size(kStepCounts)];  // upright cylinders: the top half, then the base half

    // Offsets of the ground circle ux cos a + uz sin a, a = start + pi k / steps.
    static void Ellipse(Set& set, glm::vec2 ux, glm::vec2 uz, int steps) {
        set.count = 0;
        for (int k = 0; k < 2 * steps; ++k) {
            const float a = kPi * static_cast<float>(k) / static_cast<float>(steps);
            set.at[set.count++] = ux * std::cos(a) + uz * std::sin(a);
        }
    }

    const Set& Ground(int index, glm::vec2 ux, glm::vec2 uz) {
        Set& set = ground[index];
        if (set.ux != ux || set.uz != uz) {
            Ellipse(set, ux, uz, kStepCounts[index]);
            set.ux = ux;
            set.uz = uz;
        }
        return set;
    }

    const Set& Screen(int index) {
        Set& set = screen[index];
        if (set.count == 0) Ellipse(set, {1.0f, 0.0f}, {0.0f, 1.0f}, kStepCounts[index]);
        return set;
    }

    // The outline of an upright cylinder whose axis runs along `axis` on the screen: the half of
    // the top ellipse away from the base and the half of the base ellipse away from the top (base
    // offsets follow the top ones; add them to the base centre), joined where the ellipse runs
    // along the axis. Empty when the cylinder is seen along its axis (its top covers it).
    const Set& Cylinder(int index, glm::vec2 ux, glm::vec2 uz, glm::vec2 axis) {
        Set& set = cylinder[index];
        if (set.ux == ux && set.uz == uz && set.axis == axis) return set;
        set.ux = ux;
        set.uz = uz;
        set.axis = axis;
        set.count = 0;
        // The point ux cos a + uz sin a has its tangent along the axis where
        // tan a = cross(uz, axis) / cross(ux, axis).
        float c = Cross(ux, axis);
        float s = Cross(uz, axis);
        const float n = std::sqrt(c * c + s * s);
        if (n < 1e-6f) return set;
        c /= n;
        s /= n;
        if (glm::dot(uz * c - ux * s, axis) < 0.0f) {  // the half from this angle must bulge towards the top
            c = -c;
            s = -s;
        }
        const int steps = kStepCounts[index];
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k <= steps; ++k) {
                const float a = kPi * static_cast<float>(k) / static_cast<float>(steps);
                const glm::vec2 e = ux * (c * std::cos(a) - s * std::sin(a)) + uz * (s * std::cos(a) + c * std::sin(a));
                set.at[set.count++] = half == 0 ? e : -e;
            }
        return set;
    }
};

WorldDrawList::WorldDrawList() : rounds_(std::make_unique<Rounds>()) {}
WorldDrawList::~WorldDrawList() = default;
WorldDrawList::WorldDrawList(WorldDrawList&&) noexcept = default;
WorldDrawList& WorldDrawList::operator=(WorldDrawList&&) noexcept = default;

void WorldDrawList::PushEllipse(glm::vec2 centre, glm::vec2 ux, glm::vec2 uz, float radius, float pixelRadius) {
    PushRound(points_, rounds_->Ground(StepIndex(pixelRadius), ux, uz), centre, radius);
}

void WorldDrawList::PushCircle(glm::vec2 centre, float pixels) {
    PushRound(points_, rounds_->Screen(StepIndex(pixels)), centre, pixels);
}

void WorldDrawList::PushCylinder(glm::vec2 base, glm::vec2 top, glm::vec2 ux, glm::vec2 uy, glm::vec2 uz, float radius,
                                 float pixelRadius) {
    const int index = StepIndex(pixelRadius);
    const RoundSet& set = rounds_->Cylinder(index, ux, uz, uy);
    if (set.count == 0) {
        PushEllipse(top, ux, uz, radius, pixelRadius);
        return;
    }
    const std::uint32_t half = set.count / 2;
    const size_t first = points_.size();
    points_.resize(first + set.count);
    glm::vec2* out = points_.data() + first;
    for (std::uint32_t k = 0; k < half; ++k) out[k] = top + set.at[k] * radius;
    for (std::uint32_t k = half; k < set.count; ++k) out[k] = base + set.at[k] * radius;
}

// ---------------------------------------------------------------- collecting and sorting

void WorldDrawList::Build(const DrawRegistry& drawables, const Camera& camera, const WorldDrawOptions& options) {
    world_.clear();
    overlay_.clear();
    items_.clear();
    primitives_.clear();
    points_.clear();
    textCount_ = 0;
    hovered_ = 0;
    figureLight_.ready = false;
    const ScreenProjection view = camera.Projection();
    const std::vector<DrawRegistry::Entry>& live = drawables.Live();
    for (size_t i = 0; i < live.size(); ++i) {
        // Thousands of units lie scattered in memory: ask for the next ones' data early.
        if (i + kPrefetchAhead < live.size()) {
            const DrawRegistry::Entry& next = live[i + kPrefetchAhead];
            __builtin_prefetch(next.drawable);
            __builtin_prefetch(next.transform);
            __builtin_prefetch(reinterpret_cast<const char*>(next.transform) + kCacheLine);
            __builtin_prefetch(reinterpret_cast<const char*>(next.transform) + sizeof(Transform) - 1);
        }
        Collect(*live[i].drawable, *live[i].transform, view, camera.NearClipPlane(), camera.FarClipPlane(),
                options.now);
    }

    Sort(world_, worldOrder_);
    Sort(overlay_, overlayOrder_);
    const WorldLight light(options.lighting);
    items_.reserve(world_.size() + overlay_.size());
    for (const auto& [entries, order] : {std::pair{&world_, &worldOrder_}, std::pair{&overlay_, &overlayOrder_}}) {
        for (size_t i = 0; i < order->size(); ++i) {
            // Sorted order jumps about the entries: fetch the next ones early.
            if (i + kPrefetchAhead < order->size()) {
                const char* next = reinterpret_cast<const char*>(
                    &(*entries)[static_cast<std::uint32_t>((*order)[i + kPrefetchAhead].low)]);
                __builtin_prefetch(next);
                __builtin_prefetch(next + kCacheLine);
                __builtin_prefetch(next + sizeof(Pending) - 1);
            }
            Emit((*entries)[static_cast<std::uint32_t>((*order)[i].low)], view, light, options.now);
        }
    }
    if (options.pointer) MarkHovered(*options.pointer);
}

void WorldDrawList::Sort(const std::vector<Pending>& entries, std::vector<SortKey>& keys) const {
    keys.clear();
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Pending& p = entries[i];
        // Sorting order ascending, then depth descending (far first): flip the order's sign bit
        // and turn the float's bits into an unsigned key that sorts as the float, then invert it.
        std::uint32_t depth;
        std::memcpy(&depth, &p.depth, sizeof depth);
        depth = (depth & 0x80000000u) ? ~depth : depth | 0x80000000u;
        const std::uint32_t order = static_cast<std::uint32_t>(p.order) ^ 0x80000000u;
        const std::uint32_t id = static_cast<std::uint32_t>(p.id) ^ 0x80000000u;
        keys.push_back({(std::uint64_t{order} << 32) | ~depth, (std::uint64_t{id} << 32) | i});
    }
    std::sort(keys.begin(), keys.end());
}

void WorldDrawList::Collect(const Drawable& d, const Transform& t, const ScreenProjection& view, float nearPlane,
                            float farPlane, double now) {
    const int id = d.GetSceneObject().InstanceId();
    const auto kind = static_cast<std::uint8_t>(d.DrawKind());
    // Written so that a NaN anywhere (a broken transform) leaves the thing out.
    auto visible = [&](glm::vec3 at, float reach, glm::vec3& screen) {
        screen = view.Project(at);
        if (!(screen.z >= nearPlane && screen.z <= farPlane)) return false;
        return OnScreen(glm::vec2(screen), reach * view.PixelsPerUnit(at), view.Pixels());
    };
    glm::vec3 s;
    switch (d.DrawKind()) {
        case Drawable::Kind::Renderer: {
            const auto& r = static_cast<const Renderer&>(d);
            const glm::vec3 at = t.Position();
            const glm::vec3 scale = glm::abs(t.LossyScale());
            const glm::vec2 size = r.Size();
            const float reach = std::max(
                {size.x * scale.x, size.y * scale.z, r.Height() * scale.y, size.x * scale.x * kFigureDefaultHeight});
            if (!visible(at, reach, s)) return;
            Pending entry{r.SortingOrder(),
                          s.z,
                          id,
                          0,
                          &d,
                          &t,
                          glm::vec2(s),
                          kind,
                          {at, scale, t.Forward(), r.DrawColor(), size, r.Height(), r.GetShape(), r.GetHighlight(),
                           r.Hoverable(), 1, 1, 0}};
            if (r.GetShape() != Renderer::Shape::Box || r.Height() <= 0.0f) {
                world_.push_back(entry);
                return;
            }
            // A prism in pieces of at most a grid cell a side, each sorted by its own centre.
            const auto pieces = [](float length) {
                return static_cast<std::uint16_t>(std::clamp(std::ceil(length / kPiece), 1.0f, kMaxPieces));
            };
            const std::uint16_t columns = pieces(size.x * scale.x);
            const std::uint16_t rows = pieces(size.y * scale.z);
            entry.placed.columns = columns;
            entry.placed.rows = rows;
            const glm::mat4 m = t.LocalToWorldMatrix();
            const size_t first = world_.size();
            float nearestDepth = 0.0f;
            for (std::uint32_t piece = 0; piece < std::uint32_t{columns} * rows; ++piece) {
                const float x = size.x * ((static_cast<float>(piece % columns) + 0.5f) / columns - 0.5f);
                const float z = size.y * ((static_cast<float>(piece / columns) + 0.5f) / rows - 0.5f);
                const glm::vec3 centre = view.Project(glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f)));
                entry.depth = centre.z;
                entry.sub = piece;
                if (piece == 0 || centre.z < nearestDepth) {
                    nearestDepth = centre.z;
                    entry.placed.nearest = piece;
                }
                world_.push_back(entry);
            }
            for (size_t i = first; i < world_.size(); ++i) world_[i].placed.nearest = entry.placed.nearest;
            return;
        }
        case Drawable::Kind::Line: {
            const auto& line = static_cast<const LineRenderer&>(d);
            if (line.PositionCount() < 2) return;
            glm::vec3 a = line.Positions().front();
            glm::vec3 b = line.Positions().back();
            if (!line.UseWorldSpace()) {
                a = t.TransformPoint(a);
                b = t.TransformPoint(b);
            }
            s = view.Project((a + b) * 0.5f);
            if (!(s.z >= nearPlane && s.z <= farPlane)) return;
            world_.push_back({0, s.z, id, 0, &d, &t, glm::vec2(s), kind, {}});
            return;
        }
        case Drawable::Kind::Particles: {
            const auto& ps = static_cast<const ParticleSystem&>(d);
            std::uint32_t index = 0;
            for (const ParticleSystem::Emitted& e : ps.Emits()) {
                const double age = now - e.time;
                if (age >= 0.0 && age <= ps.Lifetime() && visible(e.worldPosition, ps.ShapeRadius() + e.size, s))
                    world_.push_back({0, s.z, id, index, &d, &t, glm::vec2(s), kind, {}});
                ++index;
            }
            return;
        }
        case Drawable::Kind::Bar:  // a world-space canvas: in the world, in front of its unit
            if (visible(t.Position(), static_cast<const WorldBar&>(d).Size().x, s))
                world_.push_back({0, s.z, id, 0, &d, &t, glm::vec2(s), kind, {}});
            return;
        case Drawable::Kind::Text:
            if (visible(t.Position(), 0.0f, s)) overlay_.push_back({0, s.z, id, 0, &d, &t, glm::vec2(s), kind, {}});
            return;
    }
}

DrawItem& WorldDrawList::BeginItem(DrawItem::Kind kind, const Pending& p, glm::vec4 color) {
    DrawItem& item = items_.emplace_back();
    item.kind = kind;
    item.objectId = p.id;
    item.depth = p.depth;
    item.anchor = p.anchor;
    item.color = color;
    item.firstPrimitive = static_cast<std::uint32_t>(primitives_.size());
    return item;
}

void WorldDrawList::EndItem(DrawItem& item) {
    item.primitiveCount = static_cast<std::uint32_t>(primitives_.size()) - item.firstPrimitive;
}

glm::vec4 DrawPrimitive::Color() const {
    return glm::vec4(static_cast<float>(rgba & 0xFF), static_cast<float>((rgba >> 8) & 0xFF),
                     static_cast<float>((rgba >> 16) & 0xFF), static_cast<float>(rgba >> 24)) /
           255.0f;
}

std::uint32_t DrawPrimitive::Pack(glm::vec4 c) {
    auto byte = [](float v) {
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN becomes 0
        return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void WorldDrawList::AddPolygon(std::uint32_t firstPoint, glm::vec4 color) {
    primitives_.push_back({DrawPrimitive::Kind::Polygon, false, firstPoint, PointCount() - firstPoint, 0.0f, 0,
                           DrawPrimitive::Pack(color)});
}

void WorldDrawList::AddPolyline(std::uint32_t firstPoint, glm::vec4 color, float width, bool closed) {
    primitives_.push_back({DrawPrimitive::Kind::Polyline, closed, firstPoint, PointCount() - firstPoint,
                           std::max(width, kMinPixels), 0, DrawPrimitive::Pack(color)});
}

int WorldDrawList::IndexOf(int objectId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].objectId == objectId) return static_cast<int>(i);
    return -1;
}

void WorldDrawList::Emit(const Pending& p, const ScreenProjection& view, const WorldLight& light, double now) {
    const Drawable& d = *p.drawable;
    const Transform& t = *p.transform;
    switch (static_cast<Drawable::Kind>(p.kind)) {
        case Drawable::Kind::Renderer:
            EmitRenderer(p, view, light);
            return;
        case Drawable::Kind::Line: {
            const auto& line = static_cast<const LineRenderer&>(d);
            DrawItem& item = BeginItem(DrawItem::Kind::Line, p, line.Color());
            const std::uint32_t first = PointCount();
            glm::vec3 start(0.0f);
            for (int i = 0; i < line.PositionCount(); ++i) {
                glm::vec3 at = line.Positions()[static_cast<size_t>(i)];
                if (!line.UseWorldSpace()) at = t.TransformPoint(at);
                if (i == 0) start = at;
                points_.push_back(glm::vec2(view.Project(at)));
            }
            AddPolyline(first, line.Color(), line.Width() * view.PixelsPerUnit(start), false);
            EndItem(item);
            return;
        }
        case Drawable::Kind::Particles: {
            const auto& ps = static_cast<const ParticleSystem&>(d);
            const ParticleSystem::Emitted& e = ps.Emits()[p.sub];
            const double age = now - e.time;
            const float fade = ps.Lifetime() > 0.0f ? 1.0f - static_cast<float>(age / ps.Lifetime()) : 1.0f;
            const glm::vec4 color(glm::vec3(e.color), e.color.a * fade);
            DrawItem& item = BeginItem(DrawItem::Kind::Particle, p, color);
            const int n = std::min(e.count, kMaxDotsPerEmit);
            const float spread = n > 1 ? ps.ShapeRadius() : 0.0f;
            for (int k = 0; k < n; ++k) {
                // A ring inside the emission shape, so several particles read as several.
                const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
                const glm::vec3 at = e.worldPosition + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * spread;
                const float radius = std::max(kDotWorldRadius * e.size * view.PixelsPerUnit(at), kMinPixels);
                const std::uint32_t first = PointCount();
                PushCircle(glm::vec2(view.Project(at)), radius);
                AddPolygon(first, color);
            }
            EndItem(item);
            return;
        }
        case Drawable::Kind::Bar: {
            const auto& bar = static_cast<const WorldBar&>(d);
            DrawItem& item = BeginItem(DrawItem::Kind::Bar, p, bar.Color());
            const float ppu = view.PixelsPerUnit(t.Position());
            const float w = std::max(bar.Size().x * ppu, kMinBarWidth);
            const float h = std::max(bar.Size().y * ppu, kMinBarHeight);
            const glm::vec2 low = p.anchor + bar.PixelOffset() - glm::vec2(w, h) * 0.5f;
            auto rect = [this](glm::vec2 a, glm::vec2 b, glm::vec4 color) {
                const std::uint32_t first = PointCount();
                points_.insert(points_.end(), {a, {b.x, a.y}, b, {a.x, b.y}});
                AddPolygon(first, color);
            };
            rect(low - kBarBorder, low + glm::vec2(w, h) + kBarBorder, bar.BackColor());
            if (bar.Value() > 0.0f) rect(low, low + glm::vec2(w * bar.Value(), h), bar.Color());
            EndItem(item);
            return;
        }
        case Drawable::Kind::Text: {
            const auto& text = static_cast<const WorldText&>(d);
            if (text.Text().empty()) return;
            DrawItem& item = BeginItem(DrawItem::Kind::Text, p, text.Color());
            if (texts_.size() <= textCount_) texts_.emplace_back();
            texts_[textCount_] = text.Text();
            points_.push_back(p.anchor + text.PixelOffset());
            primitives_.push_back({DrawPrimitive::Kind::Text, false, PointCount() - 1, 1, text.PixelSize(),
                                   static_cast<std::uint32_t>(textCount_), DrawPrimitive::Pack(text.Color())});
            ++textCount_;
            EndItem(item);
            return;
        }
    }
}

// ---------------------------------------------------------------- renderers

void WorldDrawList::EmitRenderer(const Pending& p, const ScreenProjection& view, const WorldLight& light) {
    const Placed& s = p.placed;
    static constexpr DrawItem::Kind kKinds[] = {DrawItem::Kind::Box, DrawItem::Kind::Circle, DrawItem::Kind::Figure,
                                                DrawItem::Kind::Bullet};
    DrawItem& item = BeginItem(kKinds[static_cast<int>(s.shape)], p, s.color);
    item.highlight = s.highlight;
    item.hoverable = s.hoverable;
    // Hover is found once everything is drawn, so a hoverable shape keeps a place for its outline.
    const bool outline = s.hoverable || s.highlight != Renderer::Highlight::None;
    switch (s.shape) {
        case Renderer::Shape::Box:
            EmitBox(*p.transform, s, p.sub, view, light, outline);
            break;
        case Renderer::Shape::Circle:
            EmitCircle(s, view, light, outline);
            break;
        case Renderer::Shape::Figure:
            EmitFigure(s, p.anchor, view, light);
            break;
        case Renderer::Shape::Bullet:
            EmitBullet(s, view);
            break;
    }
    EndItem(item);
    if (item.highlight != Renderer::Highlight::None) ApplyHighlight(item);
}

void WorldDrawList::EmitBox(const Transform& t, const Placed& s, std::uint32_t piece, const ScreenProjection& view,
                            const WorldLight& light, bool outline) {
    const glm::mat4 m = t.LocalToWorldMatrix();
    const glm::vec4 color = s.color;
    const glm::vec2 half = s.size * 0.5f;
    const float height = s.height;
    const std::uint32_t column = piece % s.columns;
    const std::uint32_t row = piece / s.columns;
    const glm::vec2 low(-half.x + s.size.x * static_cast<float>(column) / s.columns,
                        -half.y + s.size.y * static_cast<float>(row) / s.rows);
    const glm::vec2 high(-half.x + s.size.x * static_cast<float>(column + 1) / s.columns,
                         -half.y + s.size.y * static_cast<float>(row + 1) / s.rows);
    // Counter-clockwise seen from above; side i runs from corner i to corner i + 1.
    const glm::vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    const glm::vec3 sideNormals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    // Only the sides on the prism's outside are drawn, not those between two pieces.
    const bool outer[4] = {row == 0, column + 1 == s.columns, row + 1 == s.rows, column == 0};
    const glm::vec3 up = glm::normalize(glm::mat3(m) * kUp);
    auto world = [&](glm::vec2 c, float y) { return glm::vec3(m * glm::vec4(c.x, y, c.y, 1.0f)); };
    glm::vec3 topWorld[4];
    glm::vec2 top[4];
    for (int i = 0; i < 4; ++i) {
        topWorld[i] = world(corners[i], height);
        top[i] = glm::vec2(view.Project(topWorld[i]));
    }
    if (height > 0.0f) {
        for (int i = 0; i < 4; ++i) {
            if (!outer[i]) continue;
            const int j = (i + 1) % 4;
            const glm::vec3 normal = glm::normalize(glm::mat3(m) * sideNormals[i]);
            const glm::vec3 middle = (topWorld[i] + topWorld[j]) * 0.5f;
            if (glm::dot(normal, view.TowardsCamera(middle)) <= kFacingCamera) continue;
            const std::uint32_t first = PointCount();
            points_.insert(points_.end(), {glm::vec2(view.Project(world(corners[i], 0.0f))),
                                           glm::vec2(view.Project(world(corners[j], 0.0f))), top[j], top[i]});
            AddPolygon(first, light.Shade(color, normal));
        }
    }
    const bool topShown = glm::dot(up, view.TowardsCamera(topWorld[0])) > kFacingCamera || height <= 0.0f;
    if (!topShown) return;
    std::uint32_t first = PointCount();
    points_.insert(points_.end(), std::begin(top), std::end(top));
    AddPolygon(first, light.Shade(color, up));
    if (!outline || piece != s.nearest) return;
    // The outline goes round the whole top, with the piece drawn last.
    first = PointCount();
    for (glm::vec2 c : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), half, glm::vec2(-half.x, half.y)})
        points_.push_back(glm::vec2(view.Project(world(c, height))));
    AddPolyline(first, glm::vec4(0.0f), kHoverOutline, true);
}

void WorldDrawList::EmitCircle(const Placed& s, const ScreenProjection& view, const WorldLight& light, bool outline) {
    const glm::vec3 at = s.position;
    const glm::vec4 color = s.color;
    const float radius = std::max(s.size.x, s.size.y) * 0.5f * s.scale.x;
    const float height = s.height * s.scale.y;
    glm::vec2 ux, uy, uz;
    view.Axes(at, ux, uy, uz);
    const float pixelRadius = radius * view.PixelsPerUnit(at);
    const glm::vec2 base(view.Project(at));
    const glm::vec2 top(view.Project(at + kUp * height));
    if (height > 0.0f) {
        glm::vec3 side = view.TowardsCamera(at);
        side.y = 0.0f;
        side = glm::length(side) > 0.0f ? glm::normalize(side) : glm::vec3(0, 0, -1);
        const std::uint32_t first = PointCount();
        PushCylinder(base, top, ux, uy, uz, radius, pixelRadius);
        AddPolygon(first, light.Shade(color, side));
    }
    const std::uint32_t first = PointCount();
    PushEllipse(top, ux, uz, radius, pixelRadius);
    AddPolygon(first, light.Shade(color, kUp));
    if (outline) AddPolyline(first, glm::vec4(0.0f), kHoverOutline, true);
}

void WorldDrawList::EmitFigure(const Placed& s, glm::vec2 base, const ScreenProjection& view, const WorldLight& light) {
    const glm::vec3 at = s.position;
    const glm::vec4 color = s.color;
    const float width = s.size.x * s.scale.x;
    const float height = (s.height > 0.0f ? s.height : s.size.x * kFigureDefaultHeight) * s.scale.y;
    glm::vec2 ux, uy, uz;
    view.Axes(at, ux, uy, uz);
    const float ppu = view.PixelsPerUnit(at);
    if (!figureLight_.ready || !view.Affine()) {
        const glm::vec3 towards = view.TowardsCamera(at);
        glm::vec3 side(towards.x, 0.0f, towards.z);
        side = glm::length(side) > 0.0f ? glm::normalize(side) : glm::vec3(0, 0, -1);
        // Lit as if half turned up, so units stand out from the buildings' darker walls.
        figureLight_ = {true, side, light.Factor(glm::normalize(kUp + side)),
                        light.Factor(glm::normalize(kUp * kHeadTilt + side))};
    }

    std::uint32_t first = PointCount();
    const float shadow = width * kShadowRadius;
    // Mostly under the body, so it gets by with fewer points than the body.
    PushEllipse(base, ux, uz, shadow, shadow * ppu * kShadowDetail);
    AddPolygon(first, glm::vec4(glm::vec3(kShadow), kShadow.a * color.a));

    const float bodyRadius = width * kBodyRadius;
    const float bodyHeight = height * kBodyHeight;
    const float headRadius = std::min(height * kHeadRadius, width * kHeadMaxRadius);
    const float headLift = bodyHeight + headRadius * (1.0f - kHeadSink);
    const glm::vec2 head = base + uy * headLift;
    const float headPixels = std::max(headRadius * ppu, kMinPixels);
    first = PointCount();
    if (headPixels < kCapsuleBelow) {
        // Too small for a head to read: one capsule as tall as the figure.
        PushCylinder(base, base + uy * (headLift + headRadius * kCapsuleTop), ux, uy, uz, bodyRadius, bodyRadius * ppu);
        AddPolygon(first, WorldLight::Apply(color, figureLight_.body));
    } else {
        PushCylinder(base, base + uy * bodyHeight, ux, uy, uz, bodyRadius, bodyRadius * ppu);
        AddPolygon(first, WorldLight::Apply(color, figureLight_.body));
        first = PointCount();
        PushCircle(head, headPixels);
        AddPolygon(first, WorldLight::Apply(color, figureLight_.head));
    }

    // The facing: a nose on the head when it turns towards the camera (behind the head otherwise).
    glm::vec3 facing = s.forward;
    facing.y = 0.0f;
    if (glm::length(facing) <= 0.0f || glm::dot(facing, figureLight_.side) < 0.0f) return;
    facing = glm::normalize(facing);
    const glm::vec2 along = (ux * facing.x + uz * facing.z) * headRadius;
    const glm::vec2 across = (ux * -facing.z + uz * facing.x) * (headRadius * kNoseWidth);
    first = PointCount();
    points_.insert(points_.end(), {head + across, head + along * kNoseLength, head - across});
    AddPolygon(first, glm::vec4(glm::vec3(color) * kNoseShade, color.a));
}

void WorldDrawList::EmitBullet(const Placed& s, const ScreenProjection& view) {
    const glm::vec3 at = s.position;
    const glm::vec4 color = s.color;
    const float width = s.size.x * s.scale.x;
    const glm::vec3 half = s.forward * (s.size.y * s.scale.z * 0.5f);
    const float ppu = view.PixelsPerUnit(at);
    glm::vec2 ux, uy, uz;
    view.Axes(at, ux, uy, uz);

    const glm::vec3 ground(at.x, 0.0f, at.z);
    std::uint32_t first = PointCount();
    const float shadow = width * kBulletShadowWidths;
    PushEllipse(glm::vec2(view.Project(ground)), ux, uz, shadow, shadow * ppu);
    AddPolygon(first, glm::vec4(glm::vec3(kShadow), kShadow.a * color.a));

    const float pixels = std::max(width * ppu, kMinBulletPixels);
    first = PointCount();
    points_.push_back(glm::vec2(view.Project(at - half)));
    points_.push_back(glm::vec2(view.Project(at + half)));
    AddPolyline(first, color, pixels, false);
    first = PointCount();
    PushCircle(points_.back(), pixels * 0.5f);
    AddPolygon(first, Lift(color, kBulletTipLift));
}

// ---------------------------------------------------------------- highlight and hover

void WorldDrawList::ApplyHighlight(DrawItem& item) {
    const bool selected = item.highlight == Renderer::Highlight::Selected;
    for (std::uint32_t i = item.firstPrimitive; i < item.firstPrimitive + item.primitiveCount; ++i) {
        DrawPrimitive& prim = primitives_[i];
        if (prim.kind == DrawPrimitive::Kind::Polyline && (prim.rgba >> 24) == 0) {
            prim.rgba = DrawPrimitive::Pack(kOutlineColor);
            prim.width = selected ? kSelectOutline : kHoverOutline;
        } else if (prim.kind == DrawPrimitive::Kind::Polygon) {
            prim.rgba = DrawPrimitive::Pack(Lift(prim.Color(), selected ? kSelectLift : kHoverLift));
        }
    }
}

void WorldDrawList::MarkHovered(glm::vec2 pointer) {
    for (auto it = items_.rbegin(); it != items_.rend() && hovered_ == 0; ++it) {
        if (!it->hoverable) continue;
        for (const DrawPrimitive& prim : PrimitivesOf(*it))
            if (prim.kind == DrawPrimitive::Kind::Polygon && Inside(PointsOf(prim), pointer)) {
                hovered_ = it->objectId;
                break;
            }
    }
    if (hovered_ == 0) return;
    for (DrawItem& item : items_)
        if (item.objectId == hovered_ && item.hoverable && item.highlight == Renderer::Highlight::None) {
            item.highlight = Renderer::Highlight::Hovered;
            ApplyHighlight(item);
        }
}

}  // namespace hm::engine

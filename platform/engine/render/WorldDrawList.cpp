#include "platform/engine/render/WorldDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/SceneManager.h"

namespace hm::engine {
namespace {

constexpr float kDotWorldRadius = 0.15f;  // world units per unit of a particle's start size
constexpr int kMaxDotsPerEmit = 8;
constexpr float kMinPixels = 1.0f;

struct Sorted {
    int order;
    float height;
    int id;
    DrawShape shape;
};

// Screen radius of a world length at a world point.
float PixelLength(const Camera& camera, glm::vec3 at, float worldLength) {
    const glm::vec3 a = camera.WorldToScreenPoint(at);
    const glm::vec3 b = camera.WorldToScreenPoint(at + camera.GetTransform().Right() * worldLength);
    return std::max(glm::length(glm::vec2(b) - glm::vec2(a)), kMinPixels);
}

}  // namespace

std::vector<DrawShape> BuildWorldDrawList(const SceneManager& scenes, const Camera& camera, double now) {
    std::vector<Sorted> bodies;
    std::vector<DrawShape> lines;
    std::vector<DrawShape> dots;
    scenes.VisitObjects(false, [&](SceneObject& object) {
        const Transform& t = object.GetTransform();
        for (const Renderer* r : object.GetComponents<Renderer>()) {
            if (!r->Enabled()) continue;
            const glm::vec3 center = t.Position();
            if (camera.WorldToScreenPoint(center).z <= 0.0f) continue;  // behind the camera
            DrawShape shape;
            shape.color = r->DrawColor();
            const glm::vec2 half = r->Size() * 0.5f;
            if (r->GetShape() == Renderer::Shape::Box) {
                shape.kind = DrawShape::Kind::Polygon;
                for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                    const glm::vec3 world = t.TransformPoint({corner.x * half.x, 0.0f, corner.y * half.y});
                    shape.points.push_back(glm::vec2(camera.WorldToScreenPoint(world)));
                }
            } else {
                shape.kind = DrawShape::Kind::Circle;
                shape.points.push_back(glm::vec2(camera.WorldToScreenPoint(center)));
                const float worldRadius = std::max(half.x, half.y) * std::abs(t.LossyScale().x);
                shape.radius = PixelLength(camera, center, worldRadius);
            }
            bodies.push_back({r->SortingOrder(), center.y, r->InstanceId(), std::move(shape)});
        }
        for (const LineRenderer* line : object.GetComponents<LineRenderer>()) {
            if (!line->Enabled() || line->PositionCount() < 2) continue;
            DrawShape shape;
            shape.kind = DrawShape::Kind::Line;
            shape.color = line->Color();
            const std::vector<glm::vec3> points = line->WorldPositions();
            for (const glm::vec3& p : points) shape.points.push_back(glm::vec2(camera.WorldToScreenPoint(p)));
            shape.thickness = PixelLength(camera, points.front(), line->Width());
            lines.push_back(std::move(shape));
        }
        for (const ParticleSystem* ps : object.GetComponents<ParticleSystem>()) {
            for (const ParticleSystem::Emitted& e : ps->Emits()) {
                const double age = now - e.time;
                if (age < 0.0 || age > ps->Lifetime()) continue;
                const float fade = ps->Lifetime() > 0.0f ? 1.0f - static_cast<float>(age / ps->Lifetime()) : 1.0f;
                const int n = std::min(e.count, kMaxDotsPerEmit);
                for (int k = 0; k < n; ++k) {
                    // A ring inside the emission shape, so several particles read as several.
                    const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                    const float spread = n > 1 ? ps->ShapeRadius() : 0.0f;
                    const glm::vec3 at = e.worldPosition + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * spread;
                    DrawShape dot;
                    dot.kind = DrawShape::Kind::Circle;
                    dot.points.push_back(glm::vec2(camera.WorldToScreenPoint(at)));
                    dot.radius = PixelLength(camera, at, kDotWorldRadius * e.size);
                    dot.color = glm::vec4(glm::vec3(e.color), e.color.a * fade);
                    dots.push_back(std::move(dot));
                }
            }
        }
        return true;
    });
    std::stable_sort(bodies.begin(), bodies.end(), [](const Sorted& a, const Sorted& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.height != b.height) return a.height < b.height;
        return a.id < b.id;
    });
    std::vector<DrawShape> out;
    out.reserve(bodies.size() + lines.size() + dots.size());
    for (auto& b : bodies) out.push_back(std::move(b.shape));
    for (auto& l : lines) out.push_back(std::move(l));
    for (auto& d : dots) out.push_back(std::move(d));
    return out;
}

}  // namespace hm::engine

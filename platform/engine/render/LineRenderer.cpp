/*
 * Stores a line's points and look, fills them from asset data and converts the points to world
 * space on request.
 */
#include "platform/engine/render/LineRenderer.h"

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

// A negative count becomes 0. Shrinking keeps the leading points: going from 5 to 2 leaves points
// 0 and 1.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    // Checked while still signed, because the cast below would turn -1 into a huge index.
    if (index < 0 || index >= PositionCount())
        throw core::ArgumentOutOfRangeException("Line point " + std::to_string(index) + " out of range (" +
                                                std::to_string(PositionCount()) + " points)");
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw core::ArgumentOutOfRangeException("Line point " + std::to_string(index) + " out of range (" +
                                                std::to_string(PositionCount()) + " points)");
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }

// Returns a copy computed from the transform as it is now, so points in object space must be
// fetched again after the object moves.
std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) return positions_;
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    for (const glm::vec3& p : positions_) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

void LineRenderer::Load(ComponentReader& reader) {
    if (reader.Has("positions")) {
        const nlohmann::json& list = reader.Json().at("positions");
        if (!list.is_array()) reader.Fail("positions", "expected an array of [x, y, z] points");
        reader.Skip("positions");
        // Points are appended to those already held, in the order of the list. The error names the
        // point by its zero-based index, so a bad second point is reported as "positions[1]".
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& p = list[i];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                reader.Fail("positions[" + std::to_string(i) + "]", "expected [x, y, z]");
            positions_.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    width_ = reader.Float("width", width_);
    color_ = reader.Color("color", color_);
    useWorldSpace_ = reader.Bool("useWorldSpace", useWorldSpace_);
}

}  // namespace hm::engine

// The grid's debug drawing as line segments, for a debug view to show (the game draws none).
#include "battle/units/grid/QuadrantSystem.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
namespace {

constexpr glm::vec4 kDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBound = QuadrantGrid::FIELD_STEP * QuadrantGrid::FIELD_WIDTH_HALF;  // 75

// Draws the four sides of a ground square that extends from its corner towards +x and +z: corner
// (-75, 0, -75) with edge 150 ends at (75, 0, 75).
void Outline(std::vector<QuadrantDebugLine>& lines, glm::vec3 corner, float edge, glm::vec4 color) {
    const glm::vec3 x(edge, 0.0f, 0.0f), z(0.0f, 0.0f, edge);
    lines.push_back({corner, corner + x, color});
    lines.push_back({corner + x, corner + x + z, color});
    lines.push_back({corner + x + z, corner + z, color});
    lines.push_back({corner + z, corner, color});
}

// A cell is outlined once per unit in it, so three units give twelve overlapping segments and an
// empty cell gives none.
void ActiveCells(std::vector<QuadrantDebugLine>& lines, const QuadrantEntityHashMap& map) {
    for (int hash = 0; hash < QuadrantGrid::FLOW_FIELD_ARRAY_SIZE; ++hash) {
        for (auto it = map.GetValuesForKey(hash).begin(), end = map.GetValuesForKey(hash).end(); it != end; ++it)
            Outline(lines, QuadrantGrid::HashToPos(hash), QuadrantGrid::FIELD_STEP, kDefaultColor);
    }
}

void ClosestLines(std::vector<QuadrantDebugLine>& lines, std::span<const QuadrantEntityData> rows) {
    // An invalid closest ID marks a row without a neighbour to point at, so it gets no line.
    for (const QuadrantEntityData& row : rows)
        if (!row.closestEntityID.IsInvalid())
            lines.push_back({QuadrantGrid::Float2ToFloat3(row.entityPosition),
                             QuadrantGrid::Float2ToFloat3(row.closestEntityPosition), kYellow});
}

// Each segment is as long as the stored vector in world units, so a source cell, whose vector is
// zero, yields one of no length. The span is indexed by hash and must cover the whole grid.
void VectorField(std::vector<QuadrantDebugLine>& lines, std::span<const FlowFieldDynamicData> field) {
    for (int hash = 0; hash < QuadrantGrid::FLOW_FIELD_ARRAY_SIZE; ++hash) {
        const glm::vec3 center = QuadrantGrid::HashToCenterPos(hash);
        lines.push_back(
            {center, center + QuadrantGrid::Float2ToFloat3(field[static_cast<size_t>(hash)].vector), kWhite});
    }
}

}  // namespace

// Appends to the caller's list without clearing it; each debug flag adds its own group of
// segments.
void QuadrantSystem::CollectDebugLines(std::vector<QuadrantDebugLine>& lines) {
    // The navigation and blocked-edge drawings index this array for every cell, so nothing is
    // drawn until it exists.
    if (!flowFieldStaticArray_.IsCreated()) return;
    // The jobs fill in the rows read below, so they have to finish first.
    CompleteJobs();
    if (debugDrawActiveGrid && humansHashMap_.IsCreated()) {
        ActiveCells(lines, humansHashMap_.Current());
        ActiveCells(lines, zombieHashMap_.Current());
    }
    if (debugDrawWorldBounds) Outline(lines, {-kBound, 0.0f, -kBound}, 2.0f * kBound, kRed);
    if (debugDrawClosestEntity) {
        ClosestLines(lines, HumanRows());
        ClosestLines(lines, ZombieRows());
    }
    if (debugDrawZombieVectorField) VectorField(lines, ZombieFlowField());
    if (debugDrawHumansVectorField) VectorField(lines, HumansFlowField());
    if (debugDrawNavigationField) {
        // Each line runs from the linked cell back to the cell owning the link, so a passage open
        // both ways is drawn twice.
        for (int hash = 0; hash < FLOW_FIELD_ARRAY_SIZE; ++hash)
            for (const int32_t link : flowFieldStaticArray_[hash].linkedQuads)
                if (link != -1) lines.push_back({HashToCenterPos(link), HashToCenterPos(hash), kCyan});
    }
    if (drawDebugBlockedEdges) {
        for (int hash = 0; hash < FLOW_FIELD_ARRAY_SIZE; ++hash) {
            const FlowFieldStaticData& cell = flowFieldStaticArray_[hash];
            const glm::vec3 lo = HashToPos(hash);
            const glm::vec3 x(FIELD_STEP, 0.0f, 0.0f), z(0.0f, 0.0f, FIELD_STEP);
            // A blocked cell is crossed out with both diagonals; as the link rebuild leaves all
            // its links at -1, its four sides follow below.
            if (!cell.walkable) {
                lines.push_back({lo, lo + x + z, kCyan});
                lines.push_back({lo + x, lo + z, kCyan});
            }
            // The sides of the first four links: left, right, down, up.
            const QuadrantDebugLine sides[4] = {
                {lo, lo + z, kCyan}, {lo + x, lo + x + z, kCyan}, {lo, lo + x, kCyan}, {lo + z, lo + x + z, kCyan}};
            // The sides must keep the order of FlowFieldLinkDirections: k = 0 is {-1, 0}, the left
            // side from lo to lo + z. The diagonal links 4 to 7 have no side to draw. Links never
            // leave the grid, so the outer rim always shows as blocked.
            for (int k = 0; k < 4; ++k)
                if (cell.linkedQuads[static_cast<size_t>(k)] == -1) lines.push_back(sides[k]);
        }
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

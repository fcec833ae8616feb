#pragma once
// The spatial grid's geometry and the plain rows its jobs work on.
//
// The battlefield's ground plane is cut into 60 x 60 square cells of 2.5 world units covering
// -75 <= x, z < 75. A cell is addressed by its hash, column + 60 x row; a position's column is
// floor(x / 2.5) + 30 and its row floor(z / 2.5) + 30 (y is ignored). Plane positions are held
// as 2-vectors (x, z).
//
// `PosToHash` is the raw formula: for a position outside the covered square it gives a hash
// outside 0..3599, or a cell of the neighbouring row when only the column is off. Nothing that
// indexes a per-cell array uses it unchecked: the grid keeps such positions in the border cell
// (`ClampedHash`), and every neighbour walk checks the column and row instead of adding hash
// offsets, so it never wraps from one side of the field to the other.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "battle/units/grid/FlowFieldDynamicData.h"
#include "platform/ecs/EntityID.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

using hm::ecs::EntityID;

// The constants and the side-effect-free functions of the grid (QuadrantSystem inherits them).
struct QuadrantGrid {
    static constexpr int FIELD_WIDTH = 60;                        // columns
    static constexpr int FIELD_WIDTH_HALF = 30;                   // the column that starts at x = 0
    static constexpr int FIELD_HEIGHT = 60;                       // rows
    static constexpr int FIELD_HEIGHT_HALF = 30;                  // the row that starts at z = 0
    static constexpr float FIELD_STEP = 2.5f;                     // world units: the edge of a cell
    static constexpr float FLOW_FIELD_INNER_BOX_PERCENT = 0.75f;  // of the half cell, tested for walkability
    static constexpr float UNIT_SEPARATION_DISTANCE_SQR = 0.4f;   // squared world units
    static constexpr int FLOW_FIELD_LINK_DIRECTION_COUNT = 8;
    static constexpr int FLOW_FIELD_ARRAY_SIZE = FIELD_WIDTH * FIELD_HEIGHT;              // 3600 cells
    static constexpr int FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE = 9 * FLOW_FIELD_ARRAY_SIZE;  // 32400 entries

    // Link k leads to the cell (column + first, row + second).
    static constexpr std::array<glm::ivec2, FLOW_FIELD_LINK_DIRECTION_COUNT> FlowFieldLinkDirections{
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}};

    // floor(x / 2.5) + 60 x floor(z / 2.5) + 1830, unclamped (see the header). Floors beyond
    // +-2^20 cells (or not a number) are held there: converting them to int would be undefined.
    static int PosToHash(glm::vec3 position) { return PosToHash(position.x, position.z); }
    static int PosToHash(float x, float z) {
        return FloorCells(x) + FIELD_WIDTH * FloorCells(z) + FIELD_WIDTH * FIELD_HEIGHT_HALF + FIELD_WIDTH_HALF;
    }
    // The cell's centre, y = 0.
    static glm::vec3 HashToCenterPos(int hash) {
        return HashToPos(hash) + glm::vec3(FIELD_STEP * 0.5f, 0.0f, FIELD_STEP * 0.5f);
    }
    // The cell's lower corner, y = 0.
    static glm::vec3 HashToPos(int hash) {
        return {static_cast<float>(hash % FIELD_WIDTH - FIELD_WIDTH_HALF) * FIELD_STEP, 0.0f,
                static_cast<float>(hash / FIELD_WIDTH - FIELD_HEIGHT_HALF) * FIELD_STEP};
    }
    // No range or wrap check.
    static int HashToHashRelative(int hash, glm::ivec2 offset) { return hash + offset.x + FIELD_WIDTH * offset.y; }
    static glm::vec3 Float2ToFloat3(glm::vec2 v) { return {v.x, 0.0f, v.y}; }
    // Strict: x = +-75 lies outside.
    static bool InsideWorldBounds(glm::vec3 point) {
        const float cx = point.x / FIELD_STEP;
        const float cz = point.z / FIELD_STEP;
        return -FIELD_WIDTH_HALF < cx && cx < FIELD_WIDTH_HALF && -FIELD_HEIGHT_HALF < cz && cz < FIELD_HEIGHT_HALF;
    }
    // How many cells a range reaches beyond the centre cell: trunc((range + 1.25) / 2.5).
    // Held within +-the field's width (a wider scan finds nothing more); 0 for no number.
    static int QuantizeRange(float range) {
        const float cells = std::trunc((range + FIELD_STEP * 0.5f) / FIELD_STEP);
        if (std::isnan(cells)) return 0;
        return static_cast<int>(std::clamp(cells, -static_cast<float>(FIELD_WIDTH), static_cast<float>(FIELD_WIDTH)));
    }
    static float GetQuantizeRangeError(float range) {
        const float cells = (range + FIELD_STEP * 0.5f) / FIELD_STEP;
        return std::fabs(cells - std::trunc(cells));
    }

    // ---- Indexing that stays inside the grid ----
    static int ColumnOf(int hash) { return hash % FIELD_WIDTH; }
    static int RowOf(int hash) { return hash / FIELD_WIDTH; }
    static bool IsCell(int column, int row) {
        return 0 <= column && column < FIELD_WIDTH && 0 <= row && row < FIELD_HEIGHT;
    }
    // Whether the point lies in one of the 3600 cells: -75 <= x, z < 75.
    static bool InsideGrid(glm::vec3 point) {
        const float column = std::floor(point.x / FIELD_STEP) + static_cast<float>(FIELD_WIDTH_HALF);
        const float row = std::floor(point.z / FIELD_STEP) + static_cast<float>(FIELD_HEIGHT_HALF);
        return column >= 0.0f && column < static_cast<float>(FIELD_WIDTH) && row >= 0.0f &&
               row < static_cast<float>(FIELD_HEIGHT);
    }
    // The cell of a plane position, a position outside the square held in the nearest border cell
    // (not a number: cell 0).
    static int ClampedHash(glm::vec2 position) {
        return ClampedLine(position.x, FIELD_WIDTH_HALF, FIELD_WIDTH) +
               FIELD_WIDTH * ClampedLine(position.y, FIELD_HEIGHT_HALF, FIELD_HEIGHT);
    }

private:
    static constexpr float kFloorLimit = 1048576.0f;  // 2^20 cells

    static int FloorCells(float v) {
        const float cells = std::floor(v / FIELD_STEP);
        if (!(cells > -kFloorLimit)) return -static_cast<int>(kFloorLimit);
        if (cells > kFloorLimit) return static_cast<int>(kFloorLimit);
        return static_cast<int>(cells);
    }
    static int ClampedLine(float v, int half, int count) {
        const float cell = std::floor(v / FIELD_STEP) + static_cast<float>(half);
        if (!(cell > 0.0f)) return 0;  // also not a number
        if (cell >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(cell);
    }
};

// One unit's row in the job lists: what packing copies out of the world and the jobs fill in.
// Rows hold no references, so worker jobs may read and write them.
struct QuadrantEntityData {
    EntityID entityID{};
    glm::vec2 entityPosition{0.0f};  // (x, z) at packing
    std::int32_t quadrantHash = 0;   // the unit's cell, always inside the grid (ClampedHash)
    bool specialFlowFieldValid = false;
    const FlowFieldDynamicData* specialFlowFieldPtr = nullptr;  // the first cell of its special field
    glm::vec2 flowVector{0.0f};
    std::int32_t potential = 0;
    glm::vec2 separationVector{0.0f};
    glm::vec2 cohesionVector{0.0f};
    glm::vec2 neighborsCenterOfMass{0.0f};
    std::int32_t neighborsCount = 0;
    EntityID closestEntityID{};
    glm::vec2 closestEntityPosition{0.0f};
    float closestEntityDistanceSqr = 0.0f;  // squared world units; 3600 when none
};

// The value of the per-side multi-hash maps, keyed by cell hash: one entry per unit.
struct QuadrantEntityHashMapData {
    EntityID entityID{};
    glm::vec2 entityPosition{0.0f};  // (x, z)
};

// What a range query yields.
struct EntityData {
    EntityID entityID{};
    glm::vec3 entityPosition{0.0f};  // y = 0
};

// The static field: what the obstacles leave of a cell.
struct FlowFieldStaticData {
    bool walkable = false;  // no static collider overlaps the cell's inner box
    // For link k, the hash of the cell a wave may pass into from this one, or -1.
    std::array<std::int32_t, QuadrantGrid::FLOW_FIELD_LINK_DIRECTION_COUNT> linkedQuads{};
};

// An entry of a wave queue.
struct FlowFieldUpdateData {
    std::int32_t hash = 0;
    std::int32_t potential = 0;  // the step count of the cell that queued it; 0 for a seed
    glm::ivec2 intVector{0};     // the direction to store in the cell
    EntityID originEntityId{};
    glm::vec2 originEntityPosition{0.0f};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

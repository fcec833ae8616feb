#include "battle/units/grid/QuadrantJobs.h"

#include <algorithm>
#include <cassert>

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
namespace {

using G = QuadrantGrid;

// The nine cells of the search, as (column, row) offsets, in the order they are visited.
constexpr glm::ivec2 kNineCells[9] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Weights below this share of the separation distance are held at kNearWeight.
constexpr float kNearShare = 0.05f;
constexpr float kNearWeight = 0.95f;
// Closer than this squared distance the offset has no usable direction: push along z instead.
constexpr float kCoincidentDistanceSqr = 0.01f;

int Sign(float v) { return (v > 0.0f) - (v < 0.0f); }
int Sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

// ---- ProcessEntitiesJob ----

void ProcessEntitiesJob::Process(QuadrantEntityData& row) const {
    row.closestEntityID = EntityID::Invalid();
    const int column = G::ColumnOf(row.quadrantHash);
    const int line = G::RowOf(row.quadrantHash);
    for (const glm::ivec2 offset : kNineCells) {
        // Beside the border the offsets would wrap into the far side's cells: skip them.
        if (!G::IsCell(column + offset.x, line + offset.y)) continue;
        ProcessQuadrant(row, G::HashToHashRelative(row.quadrantHash, offset));
    }
    row.separationVector *= kSeparationScale;
    row.neighborsCenterOfMass /= static_cast<float>(std::max(row.neighborsCount, 1));
    row.cohesionVector = row.neighborsCenterOfMass - row.entityPosition;
}

void ProcessEntitiesJob::ProcessQuadrant(QuadrantEntityData& row, int quadHash) const {
    ProcessQuadrantEnemies(row, quadHash);
    ProcessQuadrantFriends(row, quadHash);
}

void ProcessEntitiesJob::ProcessQuadrantEnemies(QuadrantEntityData& row, int quadHash) const {
    for (const QuadrantEntityHashMapData& entry : enemiesHashMap->GetValuesForKey(quadHash)) {
        const glm::vec2 d = entry.entityPosition - row.entityPosition;
        const float distanceSqr = d.x * d.x + d.y * d.y;
        if (distanceSqr < row.closestEntityDistanceSqr) {
            row.closestEntityID = entry.entityID;
            row.closestEntityPosition = entry.entityPosition;
            row.closestEntityDistanceSqr = distanceSqr;
        }
    }
}

void ProcessEntitiesJob::ProcessQuadrantFriends(QuadrantEntityData& row, int quadHash) const {
    for (const QuadrantEntityHashMapData& entry : friendsHashMap->GetValuesForKey(quadHash)) {
        const glm::vec2 d = entry.entityPosition - row.entityPosition;
        const float c = d.x * d.x + d.y * d.y;
        row.neighborsCenterOfMass += entry.entityPosition;
        row.neighborsCount += 1;
        // Most friends stand farther than the separation distance: weight 0 pushes nothing (the
        // vector never holds -0, so skipping the subtraction changes no bit).
        if (c >= G::UNIT_SEPARATION_DISTANCE_SQR) continue;
        const float t = std::min(c / G::UNIT_SEPARATION_DISTANCE_SQR, 1.0f);
        const float w = t >= kNearShare ? 1.0f - t : kNearWeight;
        if (c > kCoincidentDistanceSqr) {
            row.separationVector -= d * w;
        } else {
            // Coincident units push apart along z, the one with the lower index towards -z.
            const float s = static_cast<float>(Sign(entry.entityID.index - row.entityID.index));
            row.separationVector -= glm::vec2(0.0f, s) * w;
        }
    }
}

// ---- UpdateFlowFieldJob ----

void UpdateFlowFieldJob::Execute() const {
    int j = 0;
    int i = usedQuadsCount;
    while (j != i) {
        const FlowFieldUpdateData e = flowFieldUpdateQueueArray[j++];
        FlowFieldDynamicData& cell = flowFieldDynamicArray[e.hash];
        if (cell.updateFrame == currentFrame) continue;
        cell.updateFrame = currentFrame;
        cell.originEntityId = e.originEntityId;
        cell.originEntityPosition = e.originEntityPosition;
        cell.potential = e.potential + 1;
        cell.vector = glm::vec2(e.intVector);
        const FlowFieldStaticData& links = flowFieldStaticArray[e.hash];
        for (int k = 0; k < G::FLOW_FIELD_LINK_DIRECTION_COUNT; ++k) {
            const std::int32_t link = links.linkedQuads[static_cast<size_t>(k)];
            if (link == -1) continue;
            // Each cell is expanded once per wave: 3600 seeds and 8 x 3600 links at most.
            assert(i < G::FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE && "wave queue overflow");
            flowFieldUpdateQueueArray[i++] = {link, e.potential + 1,
                                              -G::FlowFieldLinkDirections[static_cast<size_t>(k)], e.originEntityId,
                                              e.originEntityPosition};
        }
    }
}

// ---- ComputeFlowFieldPerEntityJob ----

glm::vec2 ComputeFlowFieldPerEntityJob::GetFlowField(const FlowFieldDynamicData* field, int h, glm::vec2 p) {
    const glm::vec3 c = G::HashToCenterPos(h);
    const float ox = p.x - c.x;
    const float oz = p.y - c.z;
    const int sx = Sign(ox);
    const int sz = Sign(oz);
    // A neighbour beyond the border reads as the cell itself.
    const int column = G::ColumnOf(h);
    const int row = G::RowOf(h);
    const int dx = G::IsCell(column + sx, row) ? sx : 0;
    const int dz = G::IsCell(column, row + sz) ? G::FIELD_WIDTH * sz : 0;
    const glm::vec2 P = field[h].vector;
    const glm::vec2 Q = field[h + dx].vector;
    const glm::vec2 R = field[h + dz].vector;
    const glm::vec2 S = field[h + dx + dz].vector;
    const float tx = ox / G::FIELD_STEP * static_cast<float>(sx);
    const float tz = oz / G::FIELD_STEP * static_cast<float>(sz);
    const glm::vec2 a = P + (Q - P) * tx;
    const glm::vec2 b = R + (S - R) * tx;
    return a + (b - a) * tz;
}

void ComputeFlowFieldPerEntityJob::Execute(int index) const {
    QuadrantEntityData& row = entitiesList[index];
    const FlowFieldDynamicData* field =
        row.specialFlowFieldValid ? row.specialFlowFieldPtr : enemyFlowFieldDynamicArray;
    glm::vec2 flow = GetFlowField(field, row.quadrantHash, row.entityPosition);
    std::int32_t potential = field[row.quadrantHash].potential;
    if (!row.specialFlowFieldValid && enemyFlowFieldDynamicArray[row.quadrantHash].updateFrame != lastFrame) {
        flow = glm::vec2(0.0f);
        potential = 0;
    }
    row.flowVector = flow;
    row.potential = potential;
}

// ---- FindClosestEntityJob ----

void FindClosestEntityJob::Execute(int index) const {
    QuadrantEntityData& row = entitiesList[index];
    const FlowFieldDynamicData& cell = enemyFlowFieldDynamicArray[row.quadrantHash];
    if (!row.closestEntityID.IsInvalid() || cell.updateFrame != lastFrame) return;
    row.closestEntityID = cell.originEntityId;
    row.closestEntityPosition = cell.originEntityPosition;
    const float walk = static_cast<float>(cell.potential) * G::FIELD_STEP;
    row.closestEntityDistanceSqr = walk * walk;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

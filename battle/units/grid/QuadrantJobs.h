#pragma once
// The spatial grid's jobs. Each works on plain rows and arrays (QuadrantGrid.h) and touches
// nothing of the world, so it may run on any worker thread; the grid schedules them
// (QuadrantSystem.h) so that no two running jobs write the same data.
//
// - ProcessEntitiesJob, per zombie or human row: the closest enemy among the nine cells around
//   the row's cell (straight-line distance), the separation from friends closer than
//   sqrt(UNIT_SEPARATION_DISTANCE_SQR), and the cohesion towards the friends' mean position.
// - UpdateFlowFieldJob, one run per field, single-threaded: a breadth-first wave over the static
//   field's links from the seeds at the front of the queue. Each reachable cell gets the least
//   step count to a seed plus one, the direction back towards it and the seed's unit; between
//   equal step counts the earlier seed, then the lower link index, wins.
// - ComputeFlowFieldPerEntityJob, per row: the flow vector (bilinear over the cell and its
//   neighbours towards the row's position) and the potential of its cell, from its special field
//   or from its enemies' field (zero where this step's wave did not reach).
// - FindClosestEntityJob, per row: when no enemy was met in the nine cells, the wave's source at
//   the walking distance potential x 2.5.
//
// Neighbour reads never leave the grid: a neighbour beyond the border reads as the row's own
// cell (interpolation) or is skipped (the nine-cell search).

#include <cstdint>

#include <glm/glm.hpp>

#include "battle/units/grid/QuadrantGrid.h"
#include "battle/units/grid/QuadrantHashMaps.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

// What packing puts into a row's distance before the search: 60 squared.
inline constexpr float kNoClosestEntityDistanceSqr = 3600.0f;
// The separation's scale once summed.
inline constexpr float kSeparationScale = 50.0f;

struct ProcessEntitiesJob {
    const QuadrantEntityHashMap* friendsHashMap = nullptr;
    const QuadrantEntityHashMap* enemiesHashMap = nullptr;
    QuadrantEntityData* entitiesList = nullptr;

    void Execute(int index) const { Process(entitiesList[index]); }
    void Process(QuadrantEntityData& row) const;
    void ProcessQuadrant(QuadrantEntityData& row, int quadHash) const;
    void ProcessQuadrantEnemies(QuadrantEntityData& row, int quadHash) const;
    void ProcessQuadrantFriends(QuadrantEntityData& row, int quadHash) const;
};

struct UpdateFlowFieldJob {
    const FlowFieldStaticData* flowFieldStaticArray = nullptr;  // 3600 cells
    FlowFieldDynamicData* flowFieldDynamicArray = nullptr;      // 3600 cells, the field to fill
    FlowFieldUpdateData* flowFieldUpdateQueueArray = nullptr;   // 32400 entries, the seeds in front
    std::int32_t usedQuadsCount = 0;                            // seeds
    std::int32_t currentFrame = 0;                              // this wave's frame stamp; never 0

    void Execute() const;
};

struct ComputeFlowFieldPerEntityJob {
    std::int32_t lastFrame = 0;  // the frame stamp of this grid step
    QuadrantEntityData* entitiesList = nullptr;
    const FlowFieldDynamicData* enemyFlowFieldDynamicArray = nullptr;

    void Execute(int index) const;
    // Bilinear interpolation of the cells' vectors at `position` in cell `hash` (inside the grid),
    // towards the neighbours on the side of the cell's centre where the position lies; reads
    // every cell whatever its frame stamp. Not normalized.
    static glm::vec2 GetFlowField(const FlowFieldDynamicData* flowFieldDynamicArray, int hash, glm::vec2 position);
};

struct FindClosestEntityJob {
    std::int32_t lastFrame = 0;
    QuadrantEntityData* entitiesList = nullptr;
    const FlowFieldDynamicData* enemyFlowFieldDynamicArray = nullptr;

    void Execute(int index) const;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

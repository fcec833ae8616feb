#pragma once
// The spatial grid: every live zombie, human and object sorted into the 60 x 60 cells of
// QuadrantGrid.h once per frame, with the flow fields, the closest-enemy search, separation and
// cohesion computed on worker jobs, the range queries, and the walkability test of spawning.
//
// Categories: units with QuadrantEntityComponent, TransformComponent and UnitComponent, without
// UnitDeadMarker, and with ZombieCategoryMarker, HumanCategoryMarker or ObjectCategoryMarker.
// Zombies and humans are each other's enemies: each side has a double-buffered map of its units
// by cell, a row list and a flow field its units seed. Objects have rows only: no range query and
// no closest-enemy search returns one, and they follow the zombies' field to their closest zombie.
//
// ---- What the jobs produce, and when (read this before using the results) ----
//
// Per-frame step of frame N (OnUpdate), in order:
//   1. wait for the jobs of frame N - 1 and for the clearing job of its after-frame step;
//   2. copy the rows of N - 1 into each unit's QuadrantEntityComponent (zombies, humans, objects);
//   3. rebuild at most one requested special-field category;  4. serve the link rebuild requests;
//   5. take a new frame stamp (1 on the first step, one more every step);
//   6. swap `current` and `buffered` of both maps;  7. grow `current` to the side's unit count;
//   8. resize the rows to the counts;  9. pack the units into rows, `current` and wave seeds;
//  10. schedule the jobs: step 1 the two ProcessEntitiesJobs and the two waves, step 2 the two
//      ComputeFlowFieldPerEntityJobs, step 3 the three FindClosestEntityJobs (each step after the
//      one before; the row jobs in batches of 256 rows).
// After-frame step of N (QuadrantLateSystem -> OnLateUpdate): schedule the emptying of both
// `buffered` maps.
//
// So the results lag one frame:
// - QuadrantEntityComponent, written only in step 2, describes the positions packed at the grid
//   step of the previous frame. A system placed after the grid in frame N + 1 sees the positions
//   of frame N; one placed before it, those of N - 1. A unit spawned after a grid step keeps the
//   zero values of its spawn until the step after the next (no closest enemy, potential 0); a
//   unit gone by unpacking is dropped without notice; `closestEntity` turns null when the enemy
//   has gone, while its position and distance keep the grid step's values.
// - Range queries read `buffered`: after the grid step of frame N it holds the positions packed
//   at frame N - 1; the after-frame step empties it, so a query made in frame N + 1 before the
//   grid step finds nothing, and so does any query before the second grid step. A query first
//   completes a clearing job still running, so it never reads a map being emptied.
// - The rows, `current`, the wave fields and queues belong to the jobs from step 10 until step 1
//   of the next frame; the main thread only reads `buffered` and the static field meanwhile.
//   CompleteJobs() waits for them (tests, tools, debug drawing).
//
// Determinism: packing runs on the main thread in the filters' order, each row is written by one
// worker only, and each wave is a single-threaded job, so the results do not depend on the
// number of worker threads or their timing.
//
// Out-of-grid units (x or z below -75 or from 75 on) are held in the nearest border cell; units
// whose position is not a number are left out of the grid for the frame. Neighbour searches never
// wrap from one side of the field to the other (QuadrantJobs.h).
//
// Special fields (TargetFlowField.h): one wave per SpecialFlowFieldTargetComponent present at
// creation, by category; a unit follows one through QuadrantEntityComponent::specialFlowField,
// which it shares with the grid; the grid keeps the fields of its packed rows alive until their
// jobs have finished.
//
// Main thread only, apart from the jobs. Raises no errors and writes no log.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/units/grid/FlowFieldDynamicData.h"
#include "battle/units/grid/IWalkableArea.h"
#include "battle/units/grid/QuadrantGrid.h"
#include "battle/units/grid/QuadrantHashMaps.h"
#include "battle/units/grid/TargetFlowField.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeArray.h"
#include "platform/jobs/NativeList.h"

namespace hm::engine {
class Physics;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {
struct SpecialFlowFieldTargetComponent;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

// One line of the grid's debug drawing, in world units.
struct QuadrantDebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

class QuadrantSystem final : public hm::ecs::UpdateSystem, public IWalkableArea, public QuadrantGrid {
public:
    using QuadrantEntityData = Systems::QuadrantEntityData;
    using QuadrantEntityHashMapData = Systems::QuadrantEntityHashMapData;
    using EntityData = Systems::EntityData;
    using FlowFieldStaticData = Systems::FlowFieldStaticData;
    using FlowFieldDynamicData = Systems::FlowFieldDynamicData;
    using FlowFieldUpdateData = Systems::FlowFieldUpdateData;
    using DoubleBufferedEntityDataHashMap = Systems::DoubleBufferedEntityDataHashMap;
    using RangeEntityCollection = Systems::RangeEntityCollection;
    using RangeEntitiesEnumerator = Systems::RangeEntitiesEnumerator;
    using SpecialFlowField = Systems::SpecialFlowField;
    using SpecialFlowFieldList = std::vector<std::shared_ptr<SpecialFlowField>>;

    static constexpr int kInitialSideCapacity = 512;    // map entries and rows per side
    static constexpr int kInitialObjectCapacity = 256;  // object rows
    static constexpr float kInnerBoxHalfExtent = FIELD_STEP * 0.5f * FLOW_FIELD_INNER_BOX_PERCENT;  // 0.9375
    static constexpr float kLinkBoxHalfWidth = 0.2f;  // world units, across the link and upwards

    // What the scene installer hands over.
    struct Setup {
        // The layers of the static colliders that block walking (the battle settings'
        // staticColliderLayerMask).
        int staticColliderLayerMask = 0;
        // Where the static field's box overlaps are asked; null: the running engine's physics.
        const hm::engine::Physics* physics = nullptr;
    };

    QuadrantSystem() : QuadrantSystem(Setup{}) {}
    explicit QuadrantSystem(Setup setup);
    ~QuadrantSystem() override;

    // Debug drawing, each behind its flag (CollectDebugLines); the game itself never draws them.
    bool drawDebugBlockedEdges = true;
    bool debugDrawNavigationField = true;
    bool debugDrawZombieVectorField = true;
    bool debugDrawHumansVectorField = true;
    bool debugDrawActiveGrid = true;
    bool debugDrawWorldBounds = true;
    bool debugDrawClosestEntity = true;

    // Builds the filters and buffers, the static field (from the physics) and the special fields.
    void OnAwake() override;
    // The per-frame step above; the frame time is not used.
    void OnUpdate(float deltaTime) override;
    // Waits for every job, then frees the rows, fields and queues.
    void Dispose() override;

    // ---- Queries (main thread) ----
    // Inside the covered square and on a cell no static collider blocks; false before creation.
    bool IsWalkableArea(glm::vec3 worldPoint) const override;
    bool HasEnemiesInRange(glm::vec3 center, float range, bool callerIsZombie);
    // The caller's enemies (humans when `callerIsZombie`, else zombies) whose planar distance to
    // `center` is below `range`, at most `maxTargets` (0 or less: no limit); see QuadrantHashMaps.h.
    RangeEntityCollection GetEnemiesInRange(glm::vec3 center, float range, bool callerIsZombie, int maxTargets);
    // The same over the caller's own side.
    RangeEntityCollection GetAssociateInRange(glm::vec3 center, float range, bool callerIsZombie, int maxTargets);

    // ---- Called by QuadrantLateSystem only ----
    void OnLateUpdate();
    // Frees the special fields and both maps (after waiting for every job).
    void OnLateDispose();

    // ---- Flow fields ----
    void RebuildFlowField();
    void RebuildFlowFieldQuadLinksAll(int selfHash);
    void RebuildFlowFieldQuadLink(int selfHash, glm::ivec2 direction, int quadIndex);
    void BuildSpecialFlowFields();
    void RegisterSpecialFlowField(const Components::SpecialFlowFieldTargetComponent& targetComponent,
                                  hm::jobs::NativeArray<FlowFieldUpdateData>& flowFieldUpdateQueueArray);
    void UpdateSpecialFlowFields();
    // Replaces the fields of the category by fresh ones from its present targets; the old ones
    // are retired and live on only while someone holds them.
    void RebuildSpecialFlowFieldsByCategory(const std::string& category);
    void DisposeSpecialFlowFields();
    // The fields of the category (empty when a rebuild found no target of it); false and null
    // when no target of the category was ever registered.
    bool TryGetSpecialFlowFields(const std::string& category, const SpecialFlowFieldList*& specialFlowFields) const;
    // Queues the category for rebuilding at a later grid step, unless it is queued already.
    void RequestSpecialFlowFieldsRebuild(const std::string& category);

    // ---- Inspection (tests, tools, debug drawing) ----
    // Waits for the jobs of the last grid step and the last clearing jobs.
    void CompleteJobs();
    // The stamp of the last grid step (0 before the first).
    int FrameStamp() const { return frameStamp_; }
    std::span<const FlowFieldStaticData> FlowFieldStaticArray() const { return flowFieldStaticArray_.AsSpan(); }
    // The wave fields and rows; stable only once CompleteJobs() has returned.
    std::span<const FlowFieldDynamicData> ZombieFlowField() const { return zombieFlowFieldDynamicArray_.AsSpan(); }
    std::span<const FlowFieldDynamicData> HumansFlowField() const { return humansFlowFieldDynamicArray_.AsSpan(); }
    std::span<const QuadrantEntityData> ZombieRows() const { return zombieList_.AsSpan(); }
    std::span<const QuadrantEntityData> HumanRows() const { return humansList_.AsSpan(); }
    std::span<const QuadrantEntityData> ObjectRows() const { return objectList_.AsSpan(); }
    const DoubleBufferedEntityDataHashMap& ZombieHashMap() const { return zombieHashMap_; }
    const DoubleBufferedEntityDataHashMap& HumansHashMap() const { return humansHashMap_; }
    // Appends the lines of every debug drawing whose flag is set (waits for the jobs first).
    void CollectDebugLines(std::vector<QuadrantDebugLine>& lines);

private:
    using RowList = hm::jobs::NativeList<QuadrantEntityData>;
    using DynamicArray = hm::jobs::NativeArray<FlowFieldDynamicData>;
    using UpdateQueue = hm::jobs::NativeArray<FlowFieldUpdateData>;

    void InitializeLinking();
    void UpdateLinking();
    int NextFrameStamp();
    void PackDataToNative(int currentFrame, hm::ecs::Filter& filter, RowList& list, bool computeHashMapAndFlowField,
                          DoubleBufferedEntityDataHashMap* hashMap, DynamicArray* dynamicFlowField,
                          UpdateQueue* flowFieldUpdateData, int& usedQuadsCount);
    void UnpackDataFromNative(hm::ecs::World& world, const RowList& list);
    void ScheduleJobs(int currentFrame, int zombieSeeds, int humanSeeds);
    // Keeps a packed row's special field alive until the jobs reading it have finished.
    void Pin(const std::shared_ptr<const SpecialFlowField>& field);
    // Ready for a range query: the clearing job of the last after-frame step has finished.
    const QuadrantEntityHashMap* QueryMap(bool zombies);

    Setup setup_;
    hm::ecs::Filter* linkRequestFilter_ = nullptr;
    std::deque<std::string> specialFlowFieldRebuildQueue_;
    DoubleBufferedEntityDataHashMap zombieHashMap_, humansHashMap_;
    RowList zombieList_, humansList_, objectList_;
    UpdateQueue zombieFlowFieldUpdateQueueArray_, humansFlowFieldUpdateQueueArray_;
    DynamicArray zombieFlowFieldDynamicArray_, humansFlowFieldDynamicArray_;
    hm::jobs::NativeArray<FlowFieldStaticData> flowFieldStaticArray_;
    std::map<std::string, SpecialFlowFieldList> specialFlowFieldDynamicArrays_;
    hm::ecs::Filter* specialFlowFieldTargetFilter_ = nullptr;
    hm::ecs::Filter* zombieFilter_ = nullptr;
    hm::ecs::Filter* humansFilter_ = nullptr;
    hm::ecs::Filter* objectFilter_ = nullptr;
    std::array<hm::jobs::JobHandle, 4> jobHandleArrayStep1Length4_;
    std::array<hm::jobs::JobHandle, 2> jobHandleArrayStep2Length2_;
    std::array<hm::jobs::JobHandle, 3> jobHandleArrayStep3Length3_;
    hm::jobs::JobHandle jobHandle_;      // the last grid step's jobs
    hm::jobs::JobHandle lateJonHandle_;  // the last clearing jobs
    bool lateJobsDone_ = true;           // lateJonHandle_ has been waited for
    int frameStamp_ = 0;
    // The special fields the packed rows point into, until the next step's wait.
    std::vector<std::shared_ptr<const SpecialFlowField>> pinnedSpecialFields_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

// The grid's per-frame step, packing and unpacking, the job graph and the range queries. The
// static and special fields and the link requests are in QuadrantFlowFields.cpp, the debug
// drawing in QuadrantDebugLines.cpp.
#include "battle/units/grid/QuadrantSystem.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/grid/QuadrantJobs.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "platform/ecs/World.h"
#include "platform/jobs/JobScheduler.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
namespace {

using Components::QuadrantEntityComponent;
using Components::TransformComponent;
using Components::UnitComponent;
using hm::jobs::Allocator;
using hm::jobs::JobHandle;

constexpr int kBatchSize = hm::jobs::kDefaultBatchSize;  // 256 rows
constexpr int kPinnedFieldsCapacity = 64;

// The job is captured by value, so the workers use their own copy of its pointers and stamp. What
// those pointers lead to must stay in place until the returned handle has completed.
template <class Job>
JobHandle ScheduleRows(int count, Job job, const JobHandle& dependsOn) {
    return hm::jobs::ScheduleParallelForBatch(
        count, kBatchSize,
        [job](int begin, int end) {
            for (int i = begin; i < end; ++i) job.Execute(i);
        },
        dependsOn);
}

// Units marked dead get no row, no map entry and no seed. A unit that dies after packing still has
// its row unpacked, as long as it keeps its component.
template <class Marker>
hm::ecs::Filter& CategoryFilter(hm::ecs::World& world) {
    return world.With<QuadrantEntityComponent, TransformComponent, UnitComponent, Marker>()
        .template Without<Markers::UnitDeadMarker>()
        .Build();
}

// The grid's plane stores world z in y; the height is lost and comes back as 0.
glm::vec3 OnGround(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

}  // namespace

QuadrantSystem::QuadrantSystem(Setup setup) : setup_(setup) {}

QuadrantSystem::~QuadrantSystem() {
    // Jobs hold pointers into the buffers: never free them under a running job.
    jobHandle_.Complete();
    lateJonHandle_.Complete();
}

// ---- Lifecycle ----

void QuadrantSystem::OnAwake() {
    hm::ecs::World& world = World();
    zombieFilter_ = &CategoryFilter<Markers::ZombieCategoryMarker>(world);
    humansFilter_ = &CategoryFilter<Markers::HumanCategoryMarker>(world);
    objectFilter_ = &CategoryFilter<Markers::ObjectCategoryMarker>(world);
    specialFlowFieldTargetFilter_ = &world.With<Components::SpecialFlowFieldTargetComponent>().Build();

    zombieHashMap_ = DoubleBufferedEntityDataHashMap(kInitialSideCapacity, Allocator::Persistent);
    humansHashMap_ = DoubleBufferedEntityDataHashMap(kInitialSideCapacity, Allocator::Persistent);
    zombieList_ = RowList(kInitialSideCapacity, Allocator::Persistent);
    humansList_ = RowList(kInitialSideCapacity, Allocator::Persistent);
    objectList_ = RowList(kInitialObjectCapacity, Allocator::Persistent);
    flowFieldStaticArray_ = hm::jobs::NativeArray<FlowFieldStaticData>(FLOW_FIELD_ARRAY_SIZE, Allocator::Persistent);
    zombieFlowFieldDynamicArray_ = DynamicArray(FLOW_FIELD_ARRAY_SIZE, Allocator::Persistent);
    humansFlowFieldDynamicArray_ = DynamicArray(FLOW_FIELD_ARRAY_SIZE, Allocator::Persistent);
    zombieFlowFieldUpdateQueueArray_ = UpdateQueue(FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE, Allocator::Persistent);
    humansFlowFieldUpdateQueueArray_ = UpdateQueue(FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE, Allocator::Persistent);
    pinnedSpecialFields_.reserve(kPinnedFieldsCapacity);
    frameStamp_ = 0;

    RebuildFlowField();
    BuildSpecialFlowFields();
    InitializeLinking();
}

// Frees what only the grid's own step and jobs use. The maps and the special fields stay until
// OnLateDispose, so range queries still work in between.
void QuadrantSystem::Dispose() {
    CompleteJobs();
    pinnedSpecialFields_.clear();
    zombieList_.Dispose();
    humansList_.Dispose();
    objectList_.Dispose();
    flowFieldStaticArray_.Dispose();
    zombieFlowFieldDynamicArray_.Dispose();
    humansFlowFieldDynamicArray_.Dispose();
    zombieFlowFieldUpdateQueueArray_.Dispose();
    humansFlowFieldUpdateQueueArray_.Dispose();
}

void QuadrantSystem::OnLateUpdate() {
    // Nothing to empty before OnAwake has made the maps or after OnLateDispose has freed them.
    if (!zombieHashMap_.IsCreated()) return;
    // The previous clearing jobs were waited for at this frame's grid step, or by a query.
    lateJonHandle_.Complete();
    // Empties the maps that this frame's queries read, so that the next step's swap finds them
    // ready to fill. A query made between this point and that swap waits for the clearing and
    // finds no units.
    lateJonHandle_ = JobHandle::Combine(zombieHashMap_.ScheduleClearBuffered(), humansHashMap_.ScheduleClearBuffered());
    lateJobsDone_ = false;
}

// Waits by itself instead of relying on Dispose, since a clearing job may have been scheduled in
// the meantime and would still be writing into a map freed here.
void QuadrantSystem::OnLateDispose() {
    CompleteJobs();
    pinnedSpecialFields_.clear();
    DisposeSpecialFlowFields();
    zombieHashMap_.Dispose();
    humansHashMap_.Dispose();
}

// Once this returns, no job of the grid is running, and the main thread may resize or free the
// lists, maps and fields. The flag spares later queries the wait.
void QuadrantSystem::CompleteJobs() {
    jobHandle_.Complete();
    lateJonHandle_.Complete();
    lateJobsDone_ = true;
}

// ---- The per-frame step ----

void QuadrantSystem::OnUpdate(float) {
    // The step collects the results of the previous step's jobs, then packs today's positions and
    // schedules the next jobs. What the components receive here was therefore computed from the
    // positions of one step ago.
    if (!zombieList_.IsCreated()) return;
    CompleteJobs();
    // The rows are read: the special fields they pointed into may go now.
    pinnedSpecialFields_.clear();

    hm::ecs::World& world = World();
    // Must come before the lists are resized and packed again below, which overwrites the results.
    UnpackDataFromNative(world, zombieList_);
    UnpackDataFromNative(world, humansList_);
    UnpackDataFromNative(world, objectList_);

    // Both stand between the wait above and the scheduling below, when no wave is reading the
    // static links and no row job is reading a special field.
    UpdateSpecialFlowFields();
    UpdateLinking();

    // One stamp serves both sides for the whole step: packing marks seeded cells with it, the
    // waves mark reached cells, and the row jobs compare against it to tell fresh cells from old
    // ones.
    const int currentFrame = NextFrameStamp();
    const int zombieCount = static_cast<int>(zombieFilter_->Count());
    const int humanCount = static_cast<int>(humansFilter_->Count());
    const int objectCount = static_cast<int>(objectFilter_->Count());

    // The map filled last step becomes the one queries read, and the emptied one becomes the one
    // to fill. The clearing and growing below act on the current map, so they must follow the
    // swap.
    zombieHashMap_.SwapBuffer();
    humansHashMap_.SwapBuffer();
    // Emptied by the last after-frame step; when none ran (no QuadrantLateSystem), here.
    if (zombieHashMap_.Current().Count() != 0) zombieHashMap_.Current().Clear();
    if (humansHashMap_.Current().Count() != 0) humansHashMap_.Current().Clear();
    // Makes room before packing, so that each unit of the filter fits. A map with room for 100
    // entries that must take 130 grows to 200, the larger of 130 and twice 100.
    zombieHashMap_.SetCapacity(zombieCount);
    humansHashMap_.SetCapacity(humanCount);
    // The rows hold leftovers after this; packing overwrites the ones it uses and cuts off the
    // rest.
    zombieList_.ResizeUninitialized(zombieCount);
    humansList_.ResizeUninitialized(humanCount);
    objectList_.ResizeUninitialized(objectCount);

    int zombieSeeds = 0;
    int humanSeeds = 0;
    int objectSeeds = 0;
    PackDataToNative(currentFrame, *zombieFilter_, zombieList_, true, &zombieHashMap_, &zombieFlowFieldDynamicArray_,
                     &zombieFlowFieldUpdateQueueArray_, zombieSeeds);
    PackDataToNative(currentFrame, *humansFilter_, humansList_, true, &humansHashMap_, &humansFlowFieldDynamicArray_,
                     &humansFlowFieldUpdateQueueArray_, humanSeeds);
    // Objects enter no map and seed no wave, so neither the range queries nor the neighbour
    // searches ever meet them; they only get rows.
    PackDataToNative(currentFrame, *objectFilter_, objectList_, false, nullptr, nullptr, nullptr, objectSeeds);

    ScheduleJobs(currentFrame, zombieSeeds, humanSeeds);
}

int QuadrantSystem::NextFrameStamp() {
    // A stamp of 0 would match the zero-filled cells, and a repeated one would take last step's
    // cells for fresh: stamps start at 1 and change every step. At the end of the int range the
    // fields are zeroed and counting starts again.
    if (frameStamp_ == INT_MAX) {
        // Runs after the step has waited for its jobs, so no wave is writing these cells while
        // they are zeroed.
        std::memset(static_cast<void*>(zombieFlowFieldDynamicArray_.Data()), 0,
                    sizeof(FlowFieldDynamicData) * FLOW_FIELD_ARRAY_SIZE);
        std::memset(static_cast<void*>(humansFlowFieldDynamicArray_.Data()), 0,
                    sizeof(FlowFieldDynamicData) * FLOW_FIELD_ARRAY_SIZE);
        frameStamp_ = 0;
    }
    return ++frameStamp_;
}

// Writes one row per unit of the filter and, for the two sides, also files the unit in the current
// map and seeds its side's wave. On return, usedQuadsCount is the number of distinct cells
// occupied, which is also the number of seeds at the front of the queue.
void QuadrantSystem::PackDataToNative(int currentFrame, hm::ecs::Filter& filter, RowList& list,
                                      bool computeHashMapAndFlowField, DoubleBufferedEntityDataHashMap* hashMap,
                                      DynamicArray* dynamicFlowField, UpdateQueue* flowFieldUpdateData,
                                      int& usedQuadsCount) {
    usedQuadsCount = 0;
    int i = 0;
    QuadrantEntityData* rows = list.Data();
    const int capacity = list.Length();
    filter.ForEach<TransformComponent, QuadrantEntityComponent>(
        [&](hm::ecs::Entity entity, const TransformComponent& transform, const QuadrantEntityComponent& quadrant) {
            const glm::vec3 position = transform.position;
            // Not a number: no cell to stand in this frame.
            if (!std::isfinite(position.x) || !std::isfinite(position.z) || i == capacity) return;
            const glm::vec2 plane(position.x, position.z);
            // A unit outside the grid is filed under a border cell but keeps its true position, so
            // distances to it stay right.
            const int hash = ClampedHash(plane);
            QuadrantEntityData& row = rows[i++];
            // The searches add to the separation, the centre of mass and the neighbour count, so a
            // row must start from zero or last step's sums would leak in.
            row = QuadrantEntityData{};
            row.entityID = entity.ID();
            row.entityPosition = plane;
            row.quadrantHash = hash;
            // The row carries a raw pointer for the workers. The pin holds a share of the field
            // until the next step has waited for the jobs, even if the component drops it
            // meanwhile.
            if (const SpecialFlowField* special = quadrant.specialFlowField.get()) {
                row.specialFlowFieldValid = true;
                row.specialFlowFieldPtr = special->flowField.Data();
                Pin(quadrant.specialFlowField);
            }
            // Object rows skip the neighbour search that would reset this, and the last job fills
            // in a closest unit only where the ID is invalid.
            row.closestEntityID = EntityID::Invalid();
            row.closestEntityDistanceSqr = kNoClosestEntityDistanceSqr;
            if (!computeHashMapAndFlowField) return;
            hashMap->Current().Add(hash, QuadrantEntityHashMapData{row.entityID, plane});
            // setupFrame is kept apart from updateFrame because the wave skips cells whose
            // updateFrame is current, and would otherwise pass over its own seeds. Three units in
            // one cell give three map entries but a single seed.
            FlowFieldDynamicData& cell = (*dynamicFlowField)[hash];
            if (cell.setupFrame == currentFrame) return;
            // The first unit of the enumeration standing in a cell seeds it.
            cell.setupFrame = currentFrame;
            (*flowFieldUpdateData)[usedQuadsCount++] = FlowFieldUpdateData{hash, 0, {0, 0}, row.entityID, plane};
        });
    // Drops the slots of skipped units, which were never written: with 10 units counted and one
    // position not finite, 9 rows remain for the jobs.
    list.ResizeUninitialized(i);
}

void QuadrantSystem::Pin(const std::shared_ptr<const SpecialFlowField>& field) {
    // Rows following one field usually come together; the list holds a few distinct fields.
    if (!pinnedSpecialFields_.empty() && pinnedSpecialFields_.back() == field) return;
    for (const auto& pinned : pinnedSpecialFields_)
        if (pinned == field) return;
    pinnedSpecialFields_.push_back(field);
}

void QuadrantSystem::UnpackDataFromNative(hm::ecs::World& world, const RowList& list) {
    for (const QuadrantEntityData& row : list) {
        QuadrantEntityComponent* quadrant = world.TryGet<QuadrantEntityComponent>(row.entityID);
        if (!quadrant) continue;  // gone since packing (or its component removed)
        // This is the position at packing time, the one the other results were computed from, not
        // where the unit stands now.
        quadrant->selfPosition = OnGround(row.entityPosition);
        quadrant->separationVector = OnGround(row.separationVector);
        quadrant->cohesionVector = OnGround(row.cohesionVector);
        quadrant->closestEntityPosition = OnGround(row.closestEntityPosition);
        quadrant->flowVector = OnGround(row.flowVector);
        // Holds one of three values: the squared straight distance to an enemy met in the nine
        // cells, the squared walking distance from the wave (potential 4 gives 10 units, so 100),
        // or the starting 3600 when neither found one.
        quadrant->closestEntityWalkDistanceSqr = row.closestEntityDistanceSqr;
        quadrant->potential = row.potential;
        // The enemy may have gone since packing. The handle is then empty, while the position and
        // distance above still describe where it was.
        quadrant->closestEntity = !row.closestEntityID.IsInvalid() && world.IsAlive(row.closestEntityID)
                                      ? hm::ecs::Entity(&world, row.closestEntityID)
                                      : hm::ecs::Entity();
    }
}

// Jobs take raw addresses and counts from here on, so the lists, maps and fields must not be
// resized or freed until CompleteJobs.
void QuadrantSystem::ScheduleJobs(int currentFrame, int zombieSeeds, int humanSeeds) {
    const int zombies = zombieList_.Length();
    const int humans = humansList_.Length();
    const int objects = objectList_.Length();
    QuadrantEntityData* zombieRows = zombieList_.Data();
    QuadrantEntityData* humanRows = humansList_.Data();
    QuadrantEntityData* objectRows = objectList_.Data();
    // Each field is seeded by the side it is named after and leads towards it, so below the
    // zombies read the humans' field and the humans the zombies'.
    const FlowFieldDynamicData* zombieField = zombieFlowFieldDynamicArray_.Data();
    const FlowFieldDynamicData* humanField = humansFlowFieldDynamicArray_.Data();

    // Step 1: the neighbour searches over `current` beside the two waves.
    jobHandleArrayStep1Length4_[0] =
        ScheduleRows(zombies, ProcessEntitiesJob{&zombieHashMap_.Current(), &humansHashMap_.Current(), zombieRows}, {});
    jobHandleArrayStep1Length4_[1] =
        ScheduleRows(humans, ProcessEntitiesJob{&humansHashMap_.Current(), &zombieHashMap_.Current(), humanRows}, {});
    // The waves share the static links, which they only read; each has its own field and queue, so
    // the two can run side by side.
    const UpdateFlowFieldJob zombieWave{flowFieldStaticArray_.Data(), zombieFlowFieldDynamicArray_.Data(),
                                        zombieFlowFieldUpdateQueueArray_.Data(), zombieSeeds, currentFrame};
    const UpdateFlowFieldJob humanWave{flowFieldStaticArray_.Data(), humansFlowFieldDynamicArray_.Data(),
                                       humansFlowFieldUpdateQueueArray_.Data(), humanSeeds, currentFrame};
    jobHandleArrayStep1Length4_[2] = hm::jobs::Schedule([zombieWave] { zombieWave.Execute(); });
    jobHandleArrayStep1Length4_[3] = hm::jobs::Schedule([humanWave] { humanWave.Execute(); });
    // Step 2 needs both parts: the finished waves to read from, and the searches done because they
    // write the same rows.
    const JobHandle step1 = JobHandle::Combine(std::span<const JobHandle>(jobHandleArrayStep1Length4_));

    // Step 2: each side's flow from its enemies' field (or its special field).
    jobHandleArrayStep2Length2_[0] =
        ScheduleRows(zombies, ComputeFlowFieldPerEntityJob{currentFrame, zombieRows, humanField}, step1);
    jobHandleArrayStep2Length2_[1] =
        ScheduleRows(humans, ComputeFlowFieldPerEntityJob{currentFrame, humanRows, zombieField}, step1);
    const JobHandle step2 = JobHandle::Combine(std::span<const JobHandle>(jobHandleArrayStep2Length2_));

    // Step 3: the wave's source where no enemy stood in the nine cells; objects look for zombies.
    jobHandleArrayStep3Length3_[0] =
        ScheduleRows(zombies, FindClosestEntityJob{currentFrame, zombieRows, humanField}, step2);
    jobHandleArrayStep3Length3_[1] =
        ScheduleRows(humans, FindClosestEntityJob{currentFrame, humanRows, zombieField}, step2);
    // Object rows arrive here straight from packing. One standing in a zombie's cell gets
    // potential 1, hence a distance of 2.5 and a square of 6.25.
    jobHandleArrayStep3Length3_[2] =
        ScheduleRows(objects, FindClosestEntityJob{currentFrame, objectRows, zombieField}, step2);
    // Step 3 depends on step 2 and that on step 1, so waiting for this one handle waits for the
    // whole graph.
    jobHandle_ = JobHandle::Combine(std::span<const JobHandle>(jobHandleArrayStep3Length3_));
    hm::jobs::ScheduleBatchedJobs();
}

// ---- Queries ----

bool QuadrantSystem::IsWalkableArea(glm::vec3 worldPoint) const {
    // The bounds are tested before the point is turned into an index. No wait is needed, as the
    // scheduled jobs only read the static field.
    if (!flowFieldStaticArray_.IsCreated() || !InsideWorldBounds(worldPoint)) return false;
    return flowFieldStaticArray_[PosToHash(worldPoint)].walkable;
}

// Hands out the previous step's map, which the running searches do not touch, so a query need not
// wait for them. A null result makes the collection find nothing.
const QuadrantEntityHashMap* QuadrantSystem::QueryMap(bool zombies) {
    DoubleBufferedEntityDataHashMap& map = zombies ? zombieHashMap_ : humansHashMap_;
    if (!map.IsCreated()) return nullptr;
    if (!lateJobsDone_) {
        // The after-frame step's clearing job may still be emptying `buffered`.
        lateJonHandle_.Complete();
        lateJobsDone_ = true;
    }
    return &map.Buffered();
}

// A limit of 0 means no limit, yet the scan stops at the first hit, since only one MoveNext is
// made.
bool QuadrantSystem::HasEnemiesInRange(glm::vec3 center, float range, bool callerIsZombie) {
    RangeEntitiesEnumerator enumerator = GetEnemiesInRange(center, range, callerIsZombie, 0).GetEnumerator();
    return enumerator.MoveNext();
}

QuadrantSystem::RangeEntityCollection QuadrantSystem::GetEnemiesInRange(glm::vec3 center, float range,
                                                                        bool callerIsZombie, int maxTargets) {
    return RangeEntityCollection(QueryMap(!callerIsZombie), center, range, maxTargets);
}

QuadrantSystem::RangeEntityCollection QuadrantSystem::GetAssociateInRange(glm::vec3 center, float range,
                                                                          bool callerIsZombie, int maxTargets) {
    // The caller's own entry is not left out: a unit asking around its own position can find
    // itself.
    return RangeEntityCollection(QueryMap(callerIsZombie), center, range, maxTargets);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

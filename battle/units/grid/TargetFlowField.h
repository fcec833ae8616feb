#pragma once
// A special flow field: a wave from one fixed target point (a patrol point, an escape exit),
// computed once on the main thread and followed by the units sent to that point.
//
// Ownership is shared: the grid lists the fields of each category, a unit that follows one holds
// it in QuadrantEntityComponent::specialFlowField, and the grid keeps the fields of the rows it
// packed alive until their jobs have finished. Rebuilding a category drops the grid's fields and
// marks them `Retired()`; a unit still holding one keeps valid (if stale) data until it lets go,
// so nobody ever reads a freed array. Main thread only, apart from the jobs' reads of `flowField`.

#include <memory>

#include <glm/glm.hpp>

#include "battle/units/grid/FlowFieldDynamicData.h"
#include "platform/jobs/NativeArray.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

class QuadrantSystem;

class SpecialFlowField {
public:
    // Takes the array of 3600 cells.
    SpecialFlowField(hm::jobs::NativeArray<FlowFieldDynamicData> field, glm::vec3 target)
        : flowField(std::move(field)), targetPoint(target) {}
    SpecialFlowField(const SpecialFlowField&) = delete;
    SpecialFlowField& operator=(const SpecialFlowField&) = delete;

    // Every cell reachable from the target's cell holds updateFrame 1, the step count plus one and
    // the direction towards the target; all other cells are zero.
    const hm::jobs::NativeArray<FlowFieldDynamicData> flowField;
    const glm::vec3 targetPoint;  // the target's x, 0 and z

    // True once a rebuild of its category has replaced it: its holders should pick a new field.
    bool Retired() const { return retired_; }

private:
    friend class QuadrantSystem;
    bool retired_ = false;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

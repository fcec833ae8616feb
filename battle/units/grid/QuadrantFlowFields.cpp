// The grid's static field (sampled from the physics once), its special fields and the link
// rebuild requests. All of it runs on the main thread while no grid job does.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/units/grid/QuadrantJobs.h"
#include "battle/units/grid/QuadrantRebuilder.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
namespace {

using Components::QuadrantRebuildRequestComponent;
using Components::SpecialFlowFieldTargetComponent;
using hm::engine::QueryTriggerInteraction;

const hm::engine::Physics& PhysicsOf(const hm::engine::Physics* given) {
    return given ? *given : hm::engine::Engine::Instance().GetPhysics();
}

}  // namespace

// ---- Static field ----

void QuadrantSystem::RebuildFlowField() {
    const hm::engine::Physics& physics = PhysicsOf(setup_.physics);
    const glm::vec3 half(kInnerBoxHalfExtent);
    for (int hash = 0; hash < FLOW_FIELD_ARRAY_SIZE; ++hash) {
        flowFieldStaticArray_[hash].walkable =
            !physics.CheckBox(HashToCenterPos(hash), half, glm::quat(1, 0, 0, 0), setup_.staticColliderLayerMask,
                              QueryTriggerInteraction::Ignore);
    }
    for (int hash = 0; hash < FLOW_FIELD_ARRAY_SIZE; ++hash) RebuildFlowFieldQuadLinksAll(hash);
}

void QuadrantSystem::RebuildFlowFieldQuadLinksAll(int selfHash) {
    for (int k = 0; k < FLOW_FIELD_LINK_DIRECTION_COUNT; ++k)
        RebuildFlowFieldQuadLink(selfHash, FlowFieldLinkDirections[static_cast<size_t>(k)], k);
}

void QuadrantSystem::RebuildFlowFieldQuadLink(int selfHash, glm::ivec2 direction, int quadIndex) {
    FlowFieldStaticData& cell = flowFieldStaticArray_[selfHash];
    int32_t& link = cell.linkedQuads[static_cast<size_t>(quadIndex)];
    link = -1;
    // Links never leave the grid, and never lead out of a blocked cell.
    if (!IsCell(ColumnOf(selfHash) + direction.x, RowOf(selfHash) + direction.y) || !cell.walkable) return;
    const int neighbour = HashToHashRelative(selfHash, direction);
    const glm::vec3 a = HashToCenterPos(selfHash);
    const glm::vec3 b = HashToCenterPos(neighbour);
    const glm::vec3 d = (b - a) / FIELD_STEP;  // in cells: length 1 along an edge, sqrt(2) across a corner
    const float length = glm::length(d);
    // A thin box over the shared edge or corner, its z axis along the link.
    const glm::quat along = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 half(kLinkBoxHalfWidth, kLinkBoxHalfWidth, length * 0.5f);
    const bool blocked =
        PhysicsOf(setup_.physics)
            .CheckBox((a + b) * 0.5f, half, along, setup_.staticColliderLayerMask, QueryTriggerInteraction::Ignore);
    if (!blocked) link = neighbour;
}

// ---- Special fields ----

void QuadrantSystem::BuildSpecialFlowFields() {
    UpdateQueue queue(FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE, hm::jobs::Allocator::Temp);
    for (hm::ecs::Entity target : *specialFlowFieldTargetFilter_)
        RegisterSpecialFlowField(target.Get<SpecialFlowFieldTargetComponent>(), queue);
}

void QuadrantSystem::RegisterSpecialFlowField(const SpecialFlowFieldTargetComponent& targetComponent,
                                              hm::jobs::NativeArray<FlowFieldUpdateData>& flowFieldUpdateQueueArray) {
    const hm::engine::SceneObject* point = targetComponent.point.Get();
    if (!point) return;  // the target's object has gone: nothing to lead to
    const glm::vec3 p = point->GetTransform().Position();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
    DynamicArray field(FLOW_FIELD_ARRAY_SIZE, hm::jobs::Allocator::Persistent);
    // A target beyond the covered square leads to its border cell, as units out there stand in it.
    const glm::vec2 plane(p.x, p.z);
    flowFieldUpdateQueueArray[0] = FlowFieldUpdateData{ClampedHash(plane), 0, {0, 0}, EntityID::Invalid(), plane};
    constexpr int kSpecialFieldFrame = 1;
    UpdateFlowFieldJob{flowFieldStaticArray_.Data(), field.Data(), flowFieldUpdateQueueArray.Data(), 1,
                       kSpecialFieldFrame}
        .Execute();
    specialFlowFieldDynamicArrays_[targetComponent.category].push_back(
        std::make_shared<SpecialFlowField>(std::move(field), glm::vec3(p.x, 0.0f, p.z)));
}

void QuadrantSystem::UpdateSpecialFlowFields() {
    if (specialFlowFieldRebuildQueue_.empty()) return;
    const std::string category = std::move(specialFlowFieldRebuildQueue_.front());
    specialFlowFieldRebuildQueue_.pop_front();
    RebuildSpecialFlowFieldsByCategory(category);
}

void QuadrantSystem::RebuildSpecialFlowFieldsByCategory(const std::string& category) {
    auto found = specialFlowFieldDynamicArrays_.find(category);
    if (found != specialFlowFieldDynamicArrays_.end()) {
        // Units (and rows) still holding an old field keep it alive; they can tell it is retired.
        for (const auto& field : found->second) field->retired_ = true;
        found->second.clear();
    }
    UpdateQueue queue(FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE, hm::jobs::Allocator::Temp);
    for (hm::ecs::Entity target : *specialFlowFieldTargetFilter_) {
        const auto& component = target.Get<SpecialFlowFieldTargetComponent>();
        if (component.category == category) RegisterSpecialFlowField(component, queue);
    }
}

void QuadrantSystem::DisposeSpecialFlowFields() {
    for (auto& [category, fields] : specialFlowFieldDynamicArrays_)
        for (const auto& field : fields) field->retired_ = true;
    specialFlowFieldDynamicArrays_.clear();
}

bool QuadrantSystem::TryGetSpecialFlowFields(const std::string& category,
                                             const SpecialFlowFieldList*& specialFlowFields) const {
    auto found = specialFlowFieldDynamicArrays_.find(category);
    specialFlowFields = found == specialFlowFieldDynamicArrays_.end() ? nullptr : &found->second;
    return specialFlowFields != nullptr;
}

void QuadrantSystem::RequestSpecialFlowFieldsRebuild(const std::string& category) {
    for (const std::string& queued : specialFlowFieldRebuildQueue_)
        if (queued == category) return;
    specialFlowFieldRebuildQueue_.push_back(category);
}

// ---- Link rebuild requests ----

void QuadrantSystem::InitializeLinking() {
    linkRequestFilter_ = &World().With<QuadrantRebuildRequestComponent>().Build();
}

void QuadrantSystem::UpdateLinking() {
    if (linkRequestFilter_->IsEmpty()) return;
    for (hm::ecs::Entity request : *linkRequestFilter_) {
        const glm::vec3 point = request.Get<QuadrantRebuildRequestComponent>().point;
        // A point beyond the covered square has no cell of its own to relink.
        if (InsideGrid(point)) RebuildFlowFieldQuadLinksAll(PosToHash(point));
        request.Remove<QuadrantRebuildRequestComponent>();
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

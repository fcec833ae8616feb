#pragma once
// The only place where battle units come into being. Each frame it turns every request of the
// UnitSpawnRequestedEvent batch, in batch order, into a pooled scene object under the runtime
// root "Units (RUNTIME)" plus an entity with the unit's components, and raises UnitSpawnedEvent
// (read in the next frame); a rank-bonus unit also asks for the buff "Bonus" for 5 seconds. Then
// it invokes the destroy callback a request may have carried, once, for every unit named in the
// UnitDestroyRequestedEvent batch.
//
// A request is dropped silently when its ground point is not walkable (unless it allows that).
// Any other failure (an unknown unit type, a template that does not load, a template without
// UnitControl) is logged per request; the remaining requests still spawn, and nothing is left
// taken from a pool or half made in the world.
//
// Placement: x = requested x + r1 * 0.05, z = requested z + r2 * 0.05, y = 0, with r1, r2 the
// engine's uniform draws in [0, 1] in that order; without a requested rotation a third draw r3
// turns the unit r3 * 360 degrees about the world up axis. The walkability test uses the
// requested point.
//
// Callbacks: an entry is dropped when it is invoked and when its unit has gone without a destroy
// request (through the Destroy state); the system must stand before the destroy system in the
// scene so that it sees the destroy requests of a unit before the unit goes.
//
// Main thread only; needs a running engine (scene objects, the template assets).

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/units/components/PersistentEvent.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/grid/IWalkableArea.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitModel;
class UnitsModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitSpawnSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kPlacementOffset = 0.05f;       // world units, on x and on z
    static constexpr float kRandomFacingDegrees = 360.0f;  // about the world up axis
    static constexpr const char* kBonusBuffKey = "Bonus";
    static constexpr float kBonusBuffDuration = 5.0f;      // seconds
    static constexpr const char* kRuntimeRootName = "Units (RUNTIME)";
    static constexpr const char* kLogTag = "UnitSpawnSystem";

    // References the scene installer hands over; all required.
    struct Setup {
        const IWalkableArea* quadrantSystem = nullptr;
        Code::Units::UnitsModel* units = nullptr;
        Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
        Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
        Events::UnitAddBuffRequestedEvent* addBuffRequestedEvent = nullptr;
    };

    // Throws ArgumentNullException naming the first missing reference.
    explicit UnitSpawnSystem(Setup setup);

    // Creates the runtime root, which survives scene loads.
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Destroys the runtime root and every unit object under it.
    void Dispose() override;

    hm::engine::SceneObject* UnitsRoot() const { return unitsRoot_.Get(); }
    const std::unordered_map<hm::ecs::EntityID, std::shared_ptr<PersistentEvent>>& UnitDestroyCallbacks() const {
        return unitDestroyCallbacks_;
    }

private:
    using Args = Events::UnitSpawnRequestedEvent::Args;

    void SpawnUnit(const Args& args);
    // The entity's components, from step 8 on; `object` already carries its UnitControl.
    void Build(const Args& args, Code::Units::UnitModel& model, hm::engine::SceneObject& object, glm::vec3 position,
               glm::quat rotation, hm::ecs::Entity entity);
    const std::shared_ptr<const hm::engine::SceneTemplate>& TemplateOf(const Code::Units::UnitModel& model);
    void InvokeDestroyCallbacks();

    Setup setup_;
    hm::engine::Ref<hm::engine::SceneObject> unitsRoot_;
    std::unordered_map<hm::ecs::EntityID, std::shared_ptr<PersistentEvent>> unitDestroyCallbacks_;
    std::vector<std::shared_ptr<const hm::engine::SceneTemplate>> templates_;  // by unit row index
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units

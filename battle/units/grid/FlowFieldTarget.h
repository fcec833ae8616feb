#pragma once
// Special flow-field targets: points (patrol points, escape exits) from which the grid computes a
// special field at its creation, listed under the target's category ("patrols_point" for patrol
// points, the escape category named in a unit's row for exits).
//
// SpecialFlowFieldTargetProvider is the scene component that makes the target: while its object
// lives it keeps an entity of the default world carrying SpecialFlowFieldTargetComponent.
// Asset fields: "category" (text, required), "point" (an object path; the provider's own object
// when absent).

#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct SpecialFlowFieldTargetComponent {
    hm::engine::Ref<hm::engine::SceneObject> point{};  // its position is the target; gone: no target
    std::string category{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

namespace BWK::Hollowmere::ECS::Code::Simulation {

class SpecialFlowFieldTargetProvider final : public hm::engine::Component {
public:
    const std::string& Category() const { return category_; }
    hm::ecs::EntityID TargetEntity() const { return entity_.ID(); }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string category_;
    hm::engine::Ref<hm::engine::SceneObject> point_;
    hm::ecs::Entity entity_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation

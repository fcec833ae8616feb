#pragma once
// The spatial grid's after-frame step: schedules the emptying of the maps the range queries read
// this frame (QuadrantSystem::OnLateUpdate), and frees the special fields and the maps when its
// group goes (QuadrantSystem::OnLateDispose). Stand it in the same world as its grid.

#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

class QuadrantSystem;

class QuadrantLateSystem final : public hm::ecs::LateSystem {
public:
    struct Setup {
        QuadrantSystem* quadrantSystem = nullptr;  // required
    };

    // Throws ArgumentNullException when the grid is missing.
    explicit QuadrantLateSystem(Setup setup);

    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    QuadrantSystem* quadrantSystem_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

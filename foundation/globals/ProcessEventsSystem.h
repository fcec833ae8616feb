#pragma once
// The frame-end dispatcher: a late system in every world's events group (order 99999), so it
// runs after every installer group's late systems. Only the default world's instance works, so
// variables and events are delivered once per frame however many worlds exist.

#include "platform/ecs/System.h"

namespace Skerrow::Globals::ECS {

class ProcessEventsSystem final : public hm::ecs::LateSystem {
public:
    static constexpr const char* kName = "SkerrowProcessEventsSystem";
    void OnUpdate(float deltaTime) override;

    // Puts one dispatcher into every world's events group, now and as worlds are created.
    static void InstallIntoAllWorlds();
};

}  // namespace Skerrow::Globals::ECS

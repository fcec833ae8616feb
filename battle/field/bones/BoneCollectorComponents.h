#pragma once
// A bone collector: the creature that walks out of the graveyard, picks up piles until it is
// full or finds none, and hands its load in at home. Its state is exactly one component of
// BoneCollectorFsmComponents; a BoneCollectorFsmEvents component put on it becomes the next
// state at the collection system's next pass.

#include <glm/vec3.hpp>

#include "foundation/numeric/BigDouble.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct BoneCollectorComponent {
    hm::engine::Ref<hm::engine::SceneObject> body{};
    Skerrow::Numeric::BigDouble boneAmount = Skerrow::Numeric::BigDouble::Zero;  // the load it carries
};

// The number over the collector; -1 until the first frame writes the load.
struct BoneCollectorRenderComponent {
    hm::engine::Ref<hm::engine::WorldText> amountText{};
    Skerrow::Numeric::BigDouble lastAmount = Skerrow::Numeric::BigDouble(-1.0);
};

struct BoneCollectorFsmComponents {
    struct Inactive {};  // waiting at the graveyard, empty
    struct Busy {        // walking to its reserved pile
        hm::ecs::EntityID boneEntity{};
        glm::vec3 bonePosition{0.0f};
    };
    struct Free {};  // has just picked up and has room
    struct Full {};  // walking home to hand in
};

struct BoneCollectorFsmEvents {
    struct BecameInactive {};
    struct BecameBusy {
        hm::ecs::EntityID boneEntity{};
        glm::vec3 bonePosition{0.0f};
    };
    struct BecameFree {};
    struct BecameFull {};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

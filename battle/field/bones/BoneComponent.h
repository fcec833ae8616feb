#pragma once
// A bone pile lying on the battlefield: the entity the bone spawner makes for each pile, read by
// the collectors and counted by the level's unit counter.

#include "foundation/numeric/BigDouble.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct BoneComponent {
    hm::engine::Ref<hm::engine::SceneObject> body{};  // the pile's scene object
    Skerrow::Numeric::BigDouble amount = Skerrow::Numeric::BigDouble::Zero;  // bones still lying there
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

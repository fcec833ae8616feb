#pragma once
// The unit's view components, copied at spawn from the scene-side objects of its template
// (UnitControl.h) when the template has them; a unit without one has no such component.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Units::Components {

using SceneObjectRef = hm::engine::Ref<hm::engine::SceneObject>;

// The status bars over a unit (driven by the status systems).
struct UnitStatusComponent {
    std::unordered_map<std::string, SceneObjectRef> activeBuffs{};  // buff key to the icon showing it
    SceneObjectRef healthSlider{};
    SceneObjectRef shieldSlider{};
    SceneObjectRef stackingBuffSlider{};
    SceneObjectRef canvas{};  // off at spawn
    std::vector<SceneObjectRef> buffImages{};  // icons available for buffs
};

// The reload progress bar (driven by the reload state).
struct UnitReloadingBarComponent {
    SceneObjectRef progressImage{};
    SceneObjectRef canvas{};  // off at spawn
};

// The counter of a special unit's feature.
struct ExtraUnitFeatureComponent {
    SceneObjectRef value{};   // the label showing the count
    SceneObjectRef canvas{};  // keeps the state the template gave it
};

}  // namespace BWK::Hollowmere::ECS::Code::Units::Components

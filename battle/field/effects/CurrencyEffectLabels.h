#pragma once
// What the pop-up spawners share: their root under the world-UI canvas, taking a label from its
// pool over a world point, and letting go of the records labels hold.

#include <memory>

#include <glm/vec3.hpp>

#include "battle/field/effects/CurrencyEffectComponents.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "foundation/ecs/SingletonFilter.h"
#include "platform/ecs/Filter.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

using CanvasFilter = Skerrow::SingletonFilter<WorldUI::WorldUIParentComponent>;

// A new object `name` under the canvas (local position 0, scale 1); null while the scene has no
// canvas. `canvas` receives the canvas rectangle.
hm::engine::SceneObject* CreateRootUnderCanvas(const CanvasFilter& parent, const char* name,
                                               hm::engine::Ref<hm::engine::RectTransform>* canvas = nullptr);

// A label from its pool under `root`, standing at `worldPoint` (the engine draws its text there)
// and anchored there with WorldUIComponent. Null, logged under `owner`, when the template has no
// CurrencyEffectProvider. A record the label still held is released.
CurrencyEffectProvider* TakeLabel(const std::shared_ptr<const hm::engine::SceneTemplate>& prefab,
                                  hm::engine::SceneObject& root, glm::vec3 worldPoint, const char* owner);

// Releases the label's record when it still belongs to a currency; the label holds none after.
void ReleaseRecord(CurrencyEffectComponent& label);

// Every label in `labels` (pop-ups over the world) releases its record and stops following
// its world point.
void ReleaseStandingLabels(hm::ecs::Filter& labels);

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects

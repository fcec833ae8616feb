/*
 * Gives a scene object's RectTransform an ECS entity of its own, so that the movement system can
 * find it through a filter.
 */
#include "battle/field/worldui/WorldUIComponents.h"

#include "platform/core/Log.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

template <class T>
void RectEntityProvider<T>::Awake() {
    hm::engine::RectTransform* rect = GetSceneObject().template GetComponent<hm::engine::RectTransform>();
    // A missing rectangle is only logged. The entity is created all the same, and
    // WorldUIMovementSystem skips an element whose rectangle is null.
    if (rect == nullptr)
        hm::core::Log::Error("WorldUI", "'" + GetSceneObject().Path() + "' has no RectTransform to place");
    entity_ = hm::ecs::World::Default().CreateEntity();
    T component{};
    if constexpr (requires { component.canvasRect; })
        component.canvasRect = rect;
    else
        component.rectTransform = rect;
    entity_.Set(std::move(component));
}

// Awake is defined in this source file, so each component type used with the provider needs an
// instantiation here or it will not link.
template class RectEntityProvider<WorldUIComponent>;
template class RectEntityProvider<WorldUIParentComponent>;

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI

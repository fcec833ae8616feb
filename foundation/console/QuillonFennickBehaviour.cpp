/*
 * Connects a console action to the performance overlay on the same scene object. The console check
 * comes before the overlay check, so a missing overlay throws only where a console is present.
 */
#include "foundation/console/QuillonFennickBehaviour.h"

#include "platform/core/DebugConsole.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonFennickBehaviour::Start() {
    if (!hm::core::DebugConsole::Present()) return;
    auto* overlay = GetComponent<hm::engine::FpsOverlay>();
    if (overlay == nullptr)
        throw hm::core::InvalidOperationException("QuillonFennickBehaviour on '" + GetSceneObject().Name() +
                                                  "' needs an FpsOverlay beside it");
    // The registered action can outlive the overlay, so it holds a Ref and does nothing once Get
    // returns null.
    const hm::engine::Ref<hm::engine::FpsOverlay> target(overlay);
    hm::core::DebugConsole::RegisterAction(kActionName, [target] {
        if (hm::engine::FpsOverlay* fps = target.Get()) fps->Toggle();
    });
}

}  // namespace BWK::Hollowmere::Scripts::Console

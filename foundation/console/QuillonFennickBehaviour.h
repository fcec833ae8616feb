#pragma once
// The component beside the performance overlay (hm::engine::FpsOverlay) on its scene object: when
// the object starts it registers the debug console's "Toggle Fennick FPS", which shows or hides
// that overlay. Registered by a build without a console, it does nothing.
//
//   {"name": "Fennick FPS", "components": [{"type": "PersistentSceneObject"},
//     {"type": "FpsOverlay", "enabled": false}, {"type": "QuillonFennickBehaviour"}]}

#include "platform/engine/debug/DebugOverlays.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::Scripts::Console {

class QuillonFennickBehaviour final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "QuillonFennickBehaviour";
    static constexpr const char* kActionName = "Toggle Fennick FPS";

protected:
    // Throws InvalidOperationException when its object has no performance overlay.
    void Start() override;
};

}  // namespace BWK::Hollowmere::Scripts::Console

#pragma once
// An oblique projection for the city and battle cameras: the projection's row 0 column 2
// becomes `horizontalObliqueness` and row 1 column 2 `verticalObliqueness`, so the view leans
// without turning the camera. Set again (and the camera rendered once) whenever the screen
// size changes, always on the first frame; disabling restores the camera's own projection.
// The camera is the one on the same object unless the asset names another.
// Asset fields: "camera" (object path, optional), "horizontalObliqueness", "verticalObliqueness".

#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Plugins::Vantor {

class ObliqueCamera : public hm::engine::Component {
public:
    hm::engine::Ref<hm::engine::Camera> camera;
    float horizontalObliqueness = 0.0f;
    float verticalObliqueness = 0.0f;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace Plugins::Vantor

#pragma once
// Readies the level once, when the battle scene's systems start (list it first among the
// level installer's initializers, so the spatial grid that starts after it reads the colliders
// where the town put them): it sets the camera's two bound transforms to the corners of the
// current town and brings the physics up to date with the town's new colliders.
//
//   {"type": "LevelInitializer"}
//
// The corners are the town's real extent: a town with an odd number of cells has its extra
// column on +x and its extra row on -z (LocationControl::UpdateBounds), so for w x h cells of
// 2.5 units the rectangle runs from (-floor(w/2), -ceil(h/2)) to (ceil(w/2), floor(h/2)) cells.
// It then sizes the camera so the whole town fills the window's width or height, whichever
// comes first (a tall window is filled across, a wide one from top to bottom), with a margin of
// `kFrameMargin`, inside the camera's zoom range: a scene's fixed size suits one aspect only.
// Without a current location control it logs "No control at LevelInitializer" and does nothing;
// without a camera (CameraMovementComponent) it only updates the physics.

#include <glm/glm.hpp>

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Camera;
class Physics;
}  // namespace hm::engine

namespace BWK::Hollowmere::ECS::Code::Camera {
struct CameraMovementComponent;
}
namespace BWK::Hollowmere::Scripts::LocationGenerator {
class LocationControl;
}

namespace BWK::Hollowmere::ECS::Code::Level {

class LevelInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    struct Setup {
        hm::engine::Physics* physics = nullptr;  // null: the engine's
    };
    LevelInitializer() = default;
    explicit LevelInitializer(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;

    // The town's lower-left and upper-right corners on the ground (y = 0).
    static glm::vec3 BoundMin(const Scripts::LocationGenerator::LocationControl& control);
    static glm::vec3 BoundMax(const Scripts::LocationGenerator::LocationControl& control);

    static constexpr float kFrameMargin = 1.06f;  // the view's share beyond the town's corners
    // Sets the orthographic size at which the ground rectangle [min, max] just fits the view.
    static void FrameTown(hm::engine::Camera& camera, const Camera::CameraMovementComponent& movement, glm::vec3 min,
                          glm::vec3 max);

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level

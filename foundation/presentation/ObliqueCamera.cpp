/*
 * Leans a camera's view by overwriting two entries of its projection matrix, and redoes this only
 * when the screen size differs from the last one handled.
 */
#include "foundation/presentation/ObliqueCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace Plugins::Vantor {

void ObliqueCamera::Load(hm::engine::ComponentReader& reader) {
    reader.ComponentRef("camera", camera);
    horizontalObliqueness = reader.Float("horizontalObliqueness", horizontalObliqueness);
    verticalObliqueness = reader.Float("verticalObliqueness", verticalObliqueness);
}

void ObliqueCamera::Awake() {
    // Runs after the asset's reference is read, so a camera named there is kept.
    if (!camera) camera = GetComponent<hm::engine::Camera>();
}

void ObliqueCamera::Update() {
    hm::engine::Camera* target = camera.Get();
    // Returns before the size is recorded, so a camera that becomes available later still gets its
    // projection.
    if (target == nullptr) return;
    const hm::engine::Screen& screen = hm::engine::Engine::Instance().GetScreen();
    if (screen.Width() == lastScreenWidth && screen.Height() == lastScreenHeight) return;
    lastScreenWidth = screen.Width();
    lastScreenHeight = screen.Height();
    // Starts from the camera's own projection for the new size; reading the matrix without the
    // reset would carry on from the one set for the old size.
    target->ResetProjectionMatrix();
    glm::mat4 projection = target->ProjectionMatrix();
    projection[2][0] = horizontalObliqueness;  // glm is column-major: [column][row]
    projection[2][1] = verticalObliqueness;
    target->SetProjectionMatrix(projection);
    target->Render();
}

void ObliqueCamera::OnDisable() {
    hm::engine::Camera* target = camera.Get();
    if (target == nullptr) return;
    target->ResetProjectionMatrix();
    target->Render();
}

}  // namespace Plugins::Vantor

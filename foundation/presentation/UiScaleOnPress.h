#pragma once
// A press effect for buttons: pointer down shrinks toward `pressedScale`, pointer up grows back
// to `defaultScale`, moving at most `lerpSpeed` x the step's time per step (the engine's smoothed
// frame time) and snapping once within 0.1 of the target. A pressed button that is not
// interactable does not shrink, but releasing still returns to `defaultScale`. The behaviour
// sits on `node`; the button is that node when it is a button. The scale it writes is
// `LocalScale()` (the view layer has no node scale; a drawing backend may read it).

#include <glm/glm.hpp>

#include "foundation/presentation/ViewBehaviour.h"
#include "platform/ui/views/ViewNode.h"

namespace Plugins::Vantor {

class UiScaleOnPress : public ViewBehaviour {
public:
    static constexpr float kSnapDistanceSquared = 0.01f;

    hm::ui::ViewNode* node = nullptr;  // not owned
    glm::vec3 defaultScale{1.0f, 1.0f, 1.0f};
    glm::vec3 pressedScale{0.95f, 0.95f, 1.0f};
    float lerpSpeed = 0.5f;
    bool animating = false;
    glm::vec3 targetScale{1.0f, 1.0f, 1.0f};

    void OnPointerDown();
    void OnPointerUp();

    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale) { localScale_ = scale; }
    const hm::ui::ViewNode* Button() const { return button_; }

protected:
    void OnEnable() override;
    void Update(float smoothDeltaTime) override;

private:
    glm::vec3 localScale_{1.0f, 1.0f, 1.0f};
    hm::ui::ViewNode* button_ = nullptr;
};

}  // namespace Plugins::Vantor

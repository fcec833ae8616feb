#pragma once
// How a canvas maps screen pixels to canvas units: a reference resolution (the design size) and
// how the screen is matched to it. Read by layout code such as the safe-area filters (`Scale`
// is canvas units to pixels); nothing is drawn from it here.
// Asset fields: "referenceResolution" ([800, 600]), "screenMatchMode" ("matchWidthOrHeight",
// "expand", "shrink"), "matchWidthOrHeight" (0: match width, 1: match height).

#include <glm/glm.hpp>

#include "platform/engine/scene/Component.h"

namespace hm::engine {

class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    void Load(ComponentReader& reader) override;

private:
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace hm::engine

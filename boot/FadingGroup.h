#pragma once
// An alpha-blended group of the screen's overlay: everything under its object is drawn at
// `Alpha()` (1 opaque, 0 gone). The preloader fades through one.
// Asset fields: "alpha" (1).

#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::Scripts::Legacy {

class FadingGroup final : public hm::engine::Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }

    void Load(hm::engine::ComponentReader& reader) override;

private:
    float alpha_ = 1.0f;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy

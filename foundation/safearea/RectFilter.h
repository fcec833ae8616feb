#pragma once
// Drives a UI panel's rectangle (the RectTransform on its object) from insets that the
// extenders on the same object add up, so the panel keeps clear of notches and the banner.
//
// `UpdateRect()`: nothing while the filter is not active and enabled; without a CanvasScaler on
// the object or a parent it logs the warning "No CanvasScaler is parents" and leaves the
// rectangle alone. Otherwise each axis that some extender locks gets anchors 0..1, pivot 0.5,
// anchored position ((left - right) / 2, (bottom - top) / 2) and size delta minus the insets;
// an axis no extender locks keeps its values. The tracker marks the locked properties as driven.
//
// `Scale` maps canvas units to pixels as the canvas scaler does (match width-or-height: 2 to the
// lerp of the log2 ratios; expand: the smaller ratio; shrink: the larger; else 1).
// Updates happen when the filter is enabled and when an extender is enabled or disabled; layout
// code calls `OnRectTransformDimensionsChange` / `OnTransformParentChanged` (this engine has no
// such callbacks of its own). Main thread only.

#include <vector>

#include "foundation/safearea/SafeAreaOffset.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"

namespace Velloran::SafeArea {

class RectFilterExtender;

class RectFilter : public hm::engine::Component {
public:
    void UpdateRect();
    void RefreshExtenders();

    float Scale();
    float ScaleByHeight();
    float ScaleByWidth();

    const SafeAreaOffset& Insets() const { return insets_; }
    const std::vector<hm::engine::Ref<RectFilterExtender>>& Extenders() const { return extenders_; }

    void OnRectTransformDimensionsChange() { UpdateRect(); }
    void OnTransformParentChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hm::engine::CanvasScaler* Scaler();
    hm::engine::RectTransform* Rect();

    std::vector<hm::engine::Ref<RectFilterExtender>> extenders_;
    bool extendersRead_ = false;
    SafeAreaOffset insets_;
    hm::engine::Ref<hm::engine::CanvasScaler> scaler_;
    hm::engine::DrivenRectTransformTracker tracker_;
    hm::engine::Ref<hm::engine::RectTransform> rect_;
};

}  // namespace Velloran::SafeArea

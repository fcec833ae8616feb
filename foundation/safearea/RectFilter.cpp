/*
 * Fits a rectangle inside insets gathered from extenders. UpdateRect is the whole pass: it finds
 * the scaler and the rectangle, collects the locked axes, lets the extenders add to fresh insets
 * and writes the result back. An extender may call Scale during that pass, so the scaler is looked
 * up before any of them runs.
 */
#include "foundation/safearea/RectFilter.h"

#include <algorithm>
#include <cmath>

#include "foundation/safearea/RectFilterExtender.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneObject.h"

namespace Velloran::SafeArea {

using hm::engine::DrivenTransformProperties;

void RectFilter::OnEnable() {
    scaler_.Reset();
    UpdateRect();
}

void RectFilter::OnDisable() {
    tracker_.Clear();
    scaler_.Reset();
}

void RectFilter::OnTransformParentChanged() {
    // A new parent can bring another CanvasScaler; without the reset the cached one would stay in
    // use.
    scaler_.Reset();
    UpdateRect();
}

// Rebuilds the list from nothing, so repeated calls leave no duplicates. UpdateRect calls this
// only until the first read; later changes need an explicit call, as the extenders make when
// enabled or disabled.
void RectFilter::RefreshExtenders() {
    extenders_.clear();
    for (RectFilterExtender* extender : GetSceneObject().GetComponents<RectFilterExtender>())
        extenders_.emplace_back(extender);
    extendersRead_ = true;
}

hm::engine::CanvasScaler* RectFilter::Scaler() {
    // A failed search is not remembered: the next call looks again.
    if (!scaler_) scaler_ = GetSceneObject().GetComponentInParent<hm::engine::CanvasScaler>();
    return scaler_.Get();
}

hm::engine::RectTransform* RectFilter::Rect() {
    if (!rect_) rect_ = GetComponent<hm::engine::RectTransform>();
    return rect_.Get();
}

float RectFilter::Scale() {
    hm::engine::CanvasScaler* scaler = Scaler();
    if (scaler == nullptr) return 1.0f;
    const hm::engine::Screen& screen = hm::engine::Engine::Instance().GetScreen();
    const float width = static_cast<float>(screen.Width()) / scaler->ReferenceResolution().x;
    const float height = static_cast<float>(screen.Height()) / scaler->ReferenceResolution().y;
    switch (scaler->GetScreenMatchMode()) {
        case hm::engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight: {
            const float m = scaler->MatchWidthOrHeight();
            // Blending the logarithms gives a geometric mean. With ratios 2 and 1 and a match of
            // 0.5 the logs are 1 and 0, so the result is 2 to the 0.5, about 1.41, not 1.5. A
            // match of 0 gives the width ratio, 1 the height ratio.
            const float logWidth = std::log2(width);
            const float logHeight = std::log2(height);
            return std::pow(2.0f, logWidth + (logHeight - logWidth) * m);
        }
        case hm::engine::CanvasScaler::ScreenMatchMode::Expand:
            return std::min(width, height);
        case hm::engine::CanvasScaler::ScreenMatchMode::Shrink:
            return std::max(width, height);
    }
    return 1.0f;
}

// Ignores the match mode; SafeAreaFilter sizes its fallback banner with this ratio.
float RectFilter::ScaleByHeight() {
    hm::engine::CanvasScaler* scaler = Scaler();
    if (scaler == nullptr) return 1.0f;
    return static_cast<float>(hm::engine::Engine::Instance().GetScreen().Height()) / scaler->ReferenceResolution().y;
}

float RectFilter::ScaleByWidth() {
    hm::engine::CanvasScaler* scaler = Scaler();
    if (scaler == nullptr) return 1.0f;
    return static_cast<float>(hm::engine::Engine::Instance().GetScreen().Width()) / scaler->ReferenceResolution().x;
}

void RectFilter::UpdateRect() {
    if (!IsActiveAndEnabled()) return;
    if (Scaler() == nullptr) {
        hm::core::Log::Warning("No CanvasScaler is parents");
        return;
    }
    hm::engine::RectTransform* rect = Rect();
    if (rect == nullptr) return;  // a UI object always has one; a bare scene object is left alone
    if (!extendersRead_) RefreshExtenders();
    // Cleared only after the early returns, so a pass that gives up leaves the earlier driven
    // marks in place.
    tracker_.Clear();

    bool lockX = false;
    bool lockY = false;
    // Nothing here tests whether an extender is enabled. A listed one that adds no insets still
    // locks its axes, and with zero insets those stretch to the full parent.
    for (const auto& ref : extenders_) {
        if (RectFilterExtender* extender = ref.Get()) {
            lockX = lockX || extender->LockX();
            lockY = lockY || extender->LockY();
        }
    }
    DrivenTransformProperties driven = DrivenTransformProperties::None;
    if (lockX)
        driven = driven | DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::AnchorMinX |
                 DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::SizeDeltaX |
                 DrivenTransformProperties::PivotX;
    if (lockY)
        driven = driven | DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::AnchorMinY |
                 DrivenTransformProperties::AnchorMaxY | DrivenTransformProperties::SizeDeltaY |
                 DrivenTransformProperties::PivotY;
    tracker_.Add(*this, *rect, driven);

    // Extenders add to what they are given, so insets carried over from the last pass would grow
    // with each update.
    insets_ = SafeAreaOffset();
    for (const auto& ref : extenders_)
        if (RectFilterExtender* extender = ref.Get()) extender->ApplyOffset(insets_);

    glm::vec2 anchorMin = rect->AnchorMin();
    glm::vec2 anchorMax = rect->AnchorMax();
    glm::vec2 position = rect->AnchoredPosition();
    glm::vec2 size = rect->SizeDelta();
    glm::vec2 pivot = rect->Pivot();
    if (lockX) {
        anchorMin.x = 0.0f;
        anchorMax.x = 1.0f;
        // With left 40 and right 10 the position is 15 and the size -50: around a centred pivot
        // the panel then starts 40 from the parent's left edge and ends 10 before its right edge.
        position.x = (insets_.left - insets_.right) * 0.5f;
        size.x = -(insets_.left + insets_.right);
        pivot.x = 0.5f;
    }
    if (lockY) {
        anchorMin.y = 0.0f;
        anchorMax.y = 1.0f;
        // Bottom counts as positive because y points up. A top inset of 90 alone gives position
        // -45 and size -90, which lowers the top edge by 90 and leaves the bottom edge where it
        // was.
        position.y = (insets_.bottom - insets_.top) * 0.5f;
        size.y = -(insets_.bottom + insets_.top);
        pivot.y = 0.5f;
    }
    // Both axes are written together; an unlocked one gets back the values read above.
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    rect->SetPivot(pivot);
}

}  // namespace Velloran::SafeArea

/*
 * Fills a rectangle's layout from its component data, and lets a tracker mark properties as driven
 * by setting bits on the rectangle and keeping a claim, from which Clear later removes the same
 * bits.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void RectTransform::Load(ComponentReader& reader) {
    anchorMin_ = reader.Vec2("anchorMin", anchorMin_);
    anchorMax_ = reader.Vec2("anchorMax", anchorMax_);
    anchoredPosition_ = reader.Vec2("anchoredPosition", anchoredPosition_);
    sizeDelta_ = reader.Vec2("sizeDelta", sizeDelta_);
    pivot_ = reader.Vec2("pivot", pivot_);
}

void DrivenRectTransformTracker::Add(const Object& driver, RectTransform& rect, DrivenTransformProperties properties) {
    (void)driver;  // the editor shows who drives a property; nothing here reads it
    rect.driven_ = rect.driven_ | properties;
    claims_.push_back({Ref<RectTransform>(rect), properties});
}

void DrivenRectTransformTracker::Clear() {
    // Masks out just the claimed bits: with driven_ at 0x6 and a claim of 0x2, 0x4 stays set.
    for (const Claim& claim : claims_)
        if (RectTransform* rect = claim.rect.Get())
            rect->driven_ = static_cast<DrivenTransformProperties>(static_cast<unsigned>(rect->driven_) &
                                                                   ~static_cast<unsigned>(claim.properties));
    claims_.clear();
}

}  // namespace hm::engine

#pragma once
// The rectangle of a UI object inside its parent's rectangle (the engine UI's layout data):
// anchors as fractions of the parent (minimum and maximum corner), the anchored position of the
// pivot from the anchors' reference point, the size beyond the anchors' span (`SizeDelta`), and
// the pivot as a fraction of the own rectangle. Units are canvas units. Nothing lays it out or
// draws it here; code that drives it (safe-area filters) writes it and tests read it.
// Asset fields: "anchorMin", "anchorMax" ([0.5, 0.5]), "anchoredPosition" ([0, 0]),
// "sizeDelta" ([100, 100]), "pivot" ([0.5, 0.5]).

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace hm::engine {

// Which properties of a RectTransform a driver controls (bit flags).
enum class DrivenTransformProperties : unsigned {
    None = 0,
    AnchoredPositionX = 1u << 1,
    AnchoredPositionY = 1u << 2,
    AnchorMinX = 1u << 8,
    AnchorMinY = 1u << 9,
    AnchorMaxX = 1u << 10,
    AnchorMaxY = 1u << 11,
    SizeDeltaX = 1u << 12,
    SizeDeltaY = 1u << 13,
    PivotX = 1u << 14,
    PivotY = 1u << 15,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasAny(DrivenTransformProperties set, DrivenTransformProperties flags) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 value) { anchorMin_ = value; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 value) { anchorMax_ = value; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 value) { anchoredPosition_ = value; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 value) { sizeDelta_ = value; }
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 value) { pivot_ = value; }

    // What drivers have claimed (DrivenRectTransformTracker); for tools and tests.
    DrivenTransformProperties DrivenProperties() const { return driven_; }

    void Load(ComponentReader& reader) override;

private:
    friend class DrivenRectTransformTracker;
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 pivot_{0.5f};
    DrivenTransformProperties driven_ = DrivenTransformProperties::None;
};

// The claims one driver holds on rectangles: `Add` marks properties as driven, `Clear` gives
// every claim of this tracker back (its properties stop being driven, whoever else claimed
// them too). Rectangles that are gone by then are passed over.
class DrivenRectTransformTracker {
public:
    DrivenRectTransformTracker() = default;
    DrivenRectTransformTracker(const DrivenRectTransformTracker&) = delete;
    DrivenRectTransformTracker& operator=(const DrivenRectTransformTracker&) = delete;
    ~DrivenRectTransformTracker() { Clear(); }

    void Add(const Object& driver, RectTransform& rect, DrivenTransformProperties properties);
    void Clear();
    bool IsEmpty() const { return claims_.empty(); }

private:
    struct Claim {
        Ref<RectTransform> rect;
        DrivenTransformProperties properties;
    };
    std::vector<Claim> claims_;
};

}  // namespace hm::engine

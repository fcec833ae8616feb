#pragma once
// Lays out what the view panels show: every element and view node gets its `layoutRect` (layout
// units, origin at the top left of the canvas). Backends run a pass before they show a frame;
// scroll-to-key reads the rects of the last pass. Sizes of texts come from a `TextMeasurer` (the
// drawing backend's font, or an estimate for the recording backend).

#include <string_view>
#include <unordered_map>

#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

class Element;
class UiRuntime;
class ViewNode;

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of `text` (rich text allowed) at `fontSize`, wrapped at `maxWidth` when it is finite.
    virtual Size Measure(std::string_view text, float fontSize, float maxWidth) const = 0;
};

// A measurer without a font: every character is half the font size wide.
class EstimatingTextMeasurer final : public TextMeasurer {
public:
    Size Measure(std::string_view text, float fontSize, float maxWidth) const override;
};

class LayoutPass {
public:
    explicit LayoutPass(const TextMeasurer& measurer) : measurer_(measurer) {}

    // Lays out every app of every panel of `runtime` on a canvas of `canvas` layout units.
    void Run(const UiRuntime& runtime, Size canvas);

    Size Measure(const Element& element, Size available);
    void Place(const Element& element, Rect rect);
    Size MeasureNode(const ViewNode& node, Size available);
    void PlaceNode(const ViewNode& node, Rect rect);
    const TextMeasurer& Measurer() const { return measurer_; }

private:
    struct CacheKey {
        const void* item;
        float width;
        float height;
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheHash {
        size_t operator()(const CacheKey& k) const;
    };

    Size MeasureNodeContent(const ViewNode& node, Size available);
    void ArrangeNodeChildren(const ViewNode& node, Rect content);

    const TextMeasurer& measurer_;
    std::unordered_map<CacheKey, Size, CacheHash> cache_;
};

}  // namespace hm::ui

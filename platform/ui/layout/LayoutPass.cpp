/*
 * Computes sizes and screen rectangles for the whole UI in layout units. Run starts at each
 * panel's apps and calls Place, which walks down the element tree; layout widgets call back into
 * Measure and Place for their children. Where an element shows a view, the walk goes on through
 * its ViewNode tree, and a Host node leads from there back to an element. Measuring only fills a
 * cache of sizes that lasts for one pass, while placing writes layoutRect on elements and nodes.
 */
#include "platform/ui/layout/LayoutPass.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/LayoutWidget.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {
namespace {

constexpr float kButtonPadding = 16;   // layout units around a button's label
constexpr float kSliderHeight = 48;    // layout units
constexpr float kToggleBox = 56;       // layout units, the check box
constexpr float kIconSize = 96;        // layout units, an image without a size
constexpr float kLineHeight = 1.25f;   // multiple of the font size

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

float Aligned(Align align, float free) {
    switch (align) {
        case Align::Center: return free * 0.5f;
        case Align::End: return free;
        default: return 0;
    }
}

}  // namespace

Size EstimatingTextMeasurer::Measure(std::string_view text, float fontSize, float maxWidth) const {
    float width = 0;
    // Starting from the font size gives empty text the height of one line.
    float tallest = fontSize;
    for (const RichTextRun& run : ParseRichText(text)) {
        switch (run.kind) {
            // Each character is taken as half the font size wide: 10 characters at size 20 are 100
            // units.
            case RichTextRun::Kind::Text: width += static_cast<float>(CodePoints(run.text)) * 0.5f * fontSize * run.sizeScale; break;
            case RichTextRun::Kind::Space: width += run.space; break;
            case RichTextRun::Kind::Sprite: width += fontSize * run.sizeScale; break;
        }
        tallest = std::max(tallest, fontSize * run.sizeScale);
    }
    float lines = 1;
    // A limit of 0 or less means no wrapping. Width 100 against a limit of 60 becomes 2 lines, 60
    // wide, and at font size 20 the height is 2 * 20 * 1.25 = 50.
    if (maxWidth > 0 && width > maxWidth) {
        lines = std::ceil(width / maxWidth);
        width = maxWidth;
    }
    return Size{width, lines * tallest * kLineHeight};
}

// The different multipliers keep swapped sizes, such as 100 x 200 and 200 x 100, from hashing
// alike.
size_t LayoutPass::CacheHash::operator()(const CacheKey& k) const {
    return std::hash<const void*>()(k.item) ^ (std::hash<float>()(k.width) * 31) ^ (std::hash<float>()(k.height) * 131);
}

void LayoutPass::Run(const UiRuntime& runtime, Size canvas) {
    // Keys hold raw addresses and sizes depend on current content, so entries from an earlier pass
    // must not be reused.
    cache_.clear();
    for (const auto& panel : runtime.Panels())
        for (const auto& app : panel->Apps()) Place(*app, Rect{0, 0, canvas.width, canvas.height});
}

Size LayoutPass::Measure(const Element& element, Size available) {
    // The room offered is part of the key, because one element can be measured with different
    // limits in a pass. Asking again with the same room, as a grid does when it plans in both
    // Measure and Arrange, costs only a lookup.
    const CacheKey key{&element, available.width, available.height};
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    Size size;
    switch (element.Display()) {
        case DisplayKind::Nothing: break;
        case DisplayKind::Child: size = Measure(*element.DisplayChild(), available); break;
        case DisplayKind::Layout: size = element.Layout()->Measure(*this, element, available); break;
        case DisplayKind::View: size = MeasureNode(element.DisplayView()->Root(), available); break;
    }
    // Stored after the recursion, which may itself add entries to the cache.
    cache_.emplace(key, size);
    return size;
}

void LayoutPass::Place(const Element& element, Rect rect) {
    // Recorded even for an element that displays nothing.
    element.layoutRect = rect;
    switch (element.Display()) {
        case DisplayKind::Nothing: break;
        case DisplayKind::Child: Place(*element.DisplayChild(), rect); break;
        case DisplayKind::Layout: element.Layout()->Arrange(*this, element, rect); break;
        case DisplayKind::View: {
            const ViewNode& root = element.DisplayView()->Root();
            const TemplateNode& def = root.Def();
            // A root without a set size fills the rectangle; a set size is capped to it. The
            // anchor then shares out the free room: width 400 in 1000 with anchorX 0.5 starts 300
            // in, before the offset is added.
            Rect place = rect;
            if (root.Width()) place.width = std::min(*root.Width(), rect.width);
            if (root.Height()) place.height = std::min(*root.Height(), rect.height);
            place.x = rect.x + (rect.width - place.width) * def.anchorX + root.Offset().x;
            place.y = rect.y + (rect.height - place.height) * def.anchorY + root.Offset().y;
            PlaceNode(root, place);
            break;
        }
    }
}

Size LayoutPass::MeasureNode(const ViewNode& node, Size available) {
    // Inactive nodes take no room, whatever size they have set.
    if (!node.Active()) return {};
    const CacheKey key{&node, available.width, available.height};
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    const std::optional<float> width = node.Width(), height = node.Height();
    Size inner = available;
    if (width) inner.width = *width;
    if (height) inner.height = *height;
    // With both sizes set the content is not measured at all. With one set, it limits the room for
    // the content and then replaces the measured value.
    Size size = (width && height) ? Size{*width, *height} : MeasureNodeContent(node, inner);
    if (width) size.width = *width;
    if (height) size.height = *height;
    cache_.emplace(key, size);
    return size;
}

Size LayoutPass::MeasureNodeContent(const ViewNode& node, Size available) {
    const TemplateNode& def = node.Def();
    const float fontSize = def.fontSize;
    switch (node.Kind()) {
        case NodeKind::Text: return measurer_.Measure(node.ShownText(), fontSize, available.width);
        case NodeKind::Image: return Size{kIconSize, kIconSize};
        case NodeKind::Slider: return Size{available.width, kSliderHeight};
        case NodeKind::InputField: return Size{available.width, fontSize * 1.8f};
        case NodeKind::Toggle: {
            const Size text = measurer_.Measure(node.ShownText(), fontSize, available.width - kToggleBox);
            // A label 100 wide and 40 high gives 56 + 16 + 100 = 172 by 56, since the box sets the
            // least height.
            return Size{kToggleBox + kButtonPadding + text.width, std::max(kToggleBox, text.height)};
        }
        case NodeKind::Host: {
            const auto hosted = node.Hosted();
            // A host without an element has zero size.
            return hosted ? Measure(*hosted, available) : Size{};
        }
        case NodeKind::Panel:
        case NodeKind::Button: break;
    }
    Insets padding = def.padding;
    // The default padding applies only to a button whose template has no children and whose four
    // paddings add up to 0.
    if (node.Kind() == NodeKind::Button && def.children.empty() && padding.left + padding.top + padding.right + padding.bottom == 0)
        padding = Insets::All(kButtonPadding);
    const Size room{std::max(0.0f, available.width - padding.left - padding.right),
                    std::max(0.0f, available.height - padding.top - padding.bottom)};
    Size content;
    // The label is the starting size. Children are combined with it by maximum, so label and
    // children share the same area and are not stacked.
    if (node.Kind() == NodeKind::Button && !node.Text().empty()) content = measurer_.Measure(node.ShownText(), fontSize, room.width);
    float used = 0;
    bool first = true;
    for (const auto& child : node.Children()) {
        if (!child->Active()) continue;
        // The gap goes before each active child but the first, so hidden children leave no double
        // spacing. In a column with spacing 10, heights 40 and 60 give 110.
        const float gap = first ? 0 : def.spacing;
        first = false;
        if (def.layout == LayoutKind::Column) {
            // Each child is offered only the height its earlier siblings left, never below 0.
            const Size s = MeasureNode(*child, Size{room.width, std::max(0.0f, room.height - used - gap)});
            used += gap + s.height;
            content.width = std::max(content.width, s.width);
            content.height = std::max(content.height, used);
        } else if (def.layout == LayoutKind::Row) {
            const Size s = MeasureNode(*child, Size{std::max(0.0f, room.width - used - gap), room.height});
            used += gap + s.width;
            content.width = std::max(content.width, used);
            content.height = std::max(content.height, s.height);
        } else {
            // Stacked children overlap, so the largest one decides each dimension.
            const Size s = MeasureNode(*child, room);
            content.width = std::max(content.width, s.width);
            content.height = std::max(content.height, s.height);
        }
    }
    return Size{content.width + padding.left + padding.right, content.height + padding.top + padding.bottom};
}

void LayoutPass::PlaceNode(const ViewNode& node, Rect rect) {
    // Set before the active check, so an inactive node passed in here also gets a rectangle.
    node.layoutRect = rect;
    if (!node.Active()) return;
    if (node.Kind() == NodeKind::Host) {
        if (const auto hosted = node.Hosted()) Place(*hosted, rect);
        return;
    }
    // Leaf nodes need no more than their own rectangle.
    if (node.Children().empty()) return;
    ArrangeNodeChildren(node, node.Def().padding.Deflate(rect));
}

void LayoutPass::ArrangeNodeChildren(const ViewNode& node, Rect content) {
    const TemplateNode& def = node.Def();
    if (def.layout == LayoutKind::Stack) {
        for (const auto& child : node.Children()) {
            const TemplateNode& c = child->Def();
            // An unset dimension fills the content box, and a set one is used as it is, without a
            // cap. A child 50 wide in a box of 200 with anchorX 1 starts 150 in, plus its offset.
            Rect place = content;
            if (child->Width()) place.width = *child->Width();
            if (child->Height()) place.height = *child->Height();
            place.x = content.x + (content.width - place.width) * c.anchorX + child->Offset().x;
            place.y = content.y + (content.height - place.height) * c.anchorY + child->Offset().y;
            PlaceNode(*child, place);
        }
        return;
    }
    const bool column = def.layout == LayoutKind::Column;
    const float mainRoom = column ? content.height : content.width;
    const float crossRoom = column ? content.width : content.height;
    std::vector<Size> sizes;
    float total = 0;
    size_t shown = 0;
    for (const auto& child : node.Children()) {
        const Size s = MeasureNode(*child, Size{content.width, content.height});
        // Inactive children get an entry too, so that sizes[i] matches child i in the placing loop
        // below.
        sizes.push_back(s);
        if (!child->Active()) continue;
        total += column ? s.height : s.width;
        ++shown;
    }
    if (shown > 1) total += def.spacing * static_cast<float>(shown - 1);
    // Alignment needs the total first, hence the separate measuring loop: room 500 and total 300
    // with Center start at 100. If the children overflow, the free room counts as 0 and they start
    // at the leading edge. Stretch acts like Start on this axis.
    float cursor = Aligned(def.align, std::max(0.0f, mainRoom - total));
    for (size_t i = 0; i < node.Children().size(); ++i) {
        const ViewNode& child = *node.Children()[i];
        if (!child.Active()) {
            // Clears the rectangle the child may still hold from a pass in which it was active.
            child.layoutRect = Rect{};
            continue;
        }
        const Size s = sizes[i];
        const float main = column ? s.height : s.width;
        // A size set across the axis wins over Stretch; such a child is centred instead.
        const bool fixedCross = column ? child.Width().has_value() : child.Height().has_value();
        float cross = column ? s.width : s.height;
        float crossAt = 0;
        if (def.crossAlign == Align::Stretch && !fixedCross) {
            cross = crossRoom;
        } else {
            // The cap keeps the free room from going negative, so an oversized child is narrowed
            // and does not stick out at the start.
            cross = std::min(cross, crossRoom);
            crossAt = Aligned(def.crossAlign == Align::Stretch ? Align::Center : def.crossAlign, crossRoom - cross);
        }
        const Rect place = column ? Rect{content.x + crossAt, content.y + cursor, cross, main}
                                  : Rect{content.x + cursor, content.y + crossAt, main, cross};
        PlaceNode(child, place);
        // Reached only for active children, which matches the spacing counted in total.
        cursor += main + def.spacing;
    }
}

}  // namespace hm::ui

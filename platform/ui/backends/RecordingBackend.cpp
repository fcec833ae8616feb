/*
 * Plays the screen without drawing it, by walking the mounted display tree with one of two
 * visitors. Recorder copies views and nodes into plain records and keeps pointers to the live
 * nodes, while Cover tests whether one point is covered. Each query lays out first, because the
 * visitors read the rectangles that the layout pass stores, and then walks with a fresh visitor,
 * so no result is kept between calls. Player actions go through FindTarget, which searches the
 * walked nodes from last to first and returns the live node for the action to act on.
 */
#include "platform/ui/backends/RecordingBackend.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/ui/backends/DisplayWalk.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/Dialogs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {
namespace {

// Keeps the walk order, back to front, in its vectors, so callers search them from the end to find
// the topmost match. Hidden views and nodes are recorded too, with their flags, and the callers
// filter them.
class Recorder final : public DisplayVisitor {
public:
    void EnterView(const Element& element, const ViewInstance& view, const DisplayContext& context) override {
        RecordedView record;
        record.templateName = view.Template().Name();
        record.state = element.OwnState();
        record.stateType = record.state ? record.state->TypeName() : std::string();
        record.shown = context.shown;
        record.takesInput = context.takesInput;
        record.opacity = context.opacity;
        // The size before the push is the index the new record gets. An index stays valid when
        // `views` reallocates, which a pointer to the record would not.
        open_.push_back(views.size());
        views.push_back(std::move(record));
    }
    // Must pair with EnterView: after a nested view closes, further nodes belong to the outer view
    // again.
    void LeaveView(const Element&, const ViewInstance&, const DisplayContext&) override { open_.pop_back(); }
    void VisitNode(const ViewNode& node, const DisplayContext& context) override {
        RecordedNode record;
        record.name = node.Name();
        record.kind = node.Kind();
        record.shown = context.shown;
        record.interactable = node.Interactable();
        record.text = node.ShownText();
        record.plainText = PlainText(record.text);
        record.sprite = node.Sprite();
        record.fillAmount = node.FillAmount();
        record.value = node.Value();
        record.isOn = node.IsOn();
        record.color = node.GetColor();
        record.rect = node.layoutRect;
        record.scale = node.Scale();
        // Needs an open view, since back() on an empty stack is undefined.
        views[open_.back()].nodes.push_back(std::move(record));
        // Holds the live node, not a copy, so the entry may be used only until the tree next
        // changes.
        nodes.push_back({&node, open_.back(), context});
    }
    bool EnterLayout(const Element& element, const LayoutWidget& layout, const DisplayContext& context) override {
        // A dialog that is hidden or in a route without input is left out, so TapOutsideDialog
        // cannot reach it.
        if (const auto* dialog = dynamic_cast<const DialogLayout*>(&layout); dialog && context.shown && context.takesInput)
            dialogs.push_back(&dialog->Dialog());
        (void)element;
        return true;
    }

    struct Target {
        const ViewNode* node;
        size_t view;
        DisplayContext context;
    };
    std::vector<RecordedView> views;
    std::vector<Target> nodes;
    std::vector<DismissibleDialogState*> dialogs;

private:
    std::vector<size_t> open_;
};

// Finds whether anything that would take a tap covers a point (the drawing backend's targets).
class Cover final : public DisplayVisitor {
public:
    explicit Cover(Vec2 point) : point_(point) {}

    bool EnterLayout(const Element& element, const LayoutWidget& layout, const DisplayContext& context) override {
        if (!context.shown) return false;
        const Rect& r = element.layoutRect;
        // Stores the rectangle already cut by the enclosing clips, so the top of the stack alone
        // stands for all of them.
        if (layout.Clips()) clips_.push_back(Clipped(r));
        if (context.takesInput) {
            const auto fill = layout.Fill();
            const bool scrolls = [&] {
                const auto* grid = dynamic_cast<const Grid*>(&layout);
                return grid && grid->Scroller();
            }();
            // A fill with alpha 0 covers nothing, but a scrolling grid or a dialog covers its
            // whole rectangle even without a fill.
            if ((fill && fill->a > 0) || scrolls || dynamic_cast<const DialogLayout*>(&layout)) Hit(r);
        }
        return true;
    }
    void LeaveLayout(const Element&, const LayoutWidget& layout, const DisplayContext& context) override {
        // Tests the same two conditions as the push in EnterLayout, which keeps the stack
        // balanced.
        if (context.shown && layout.Clips()) clips_.pop_back();
    }
    void VisitNode(const ViewNode& node, const DisplayContext& context) override {
        if (!context.shown) return;
        switch (node.Kind()) {
            case NodeKind::Panel:
            case NodeKind::Host:
                // A panel without a colour covers nothing.
                if (const auto& color = node.GetColor(); color && color->a > 0 && context.takesInput && node.Def().blocksInput)
                    Hit(node.layoutRect);
                break;
            case NodeKind::Image:
                // An image without a colour counts as opaque white and therefore covers, unlike a
                // panel.
                if (node.GetColor().value_or(Color::Rgba(1, 1, 1, 1)).a > 0 && context.takesInput && node.Def().blocksInput)
                    Hit(node.layoutRect);
                break;
            // Text lets the touch through to whatever else is there.
            case NodeKind::Text: break;
            case NodeKind::Button:
            case NodeKind::Toggle:
            case NodeKind::Slider:
            case NodeKind::InputField: Hit(node.layoutRect); break;  // a dead control still covers
        }
    }

    bool covered = false;

private:
    // Intersects with the innermost clip. With a clip from x 0 to 100, a rectangle from 80 to 150
    // becomes 80 to 100. One from 120 to 150 would get width 100 - 120 = -20, which is raised to
    // 0.
    Rect Clipped(const Rect& r) const {
        if (clips_.empty()) return r;
        const Rect& outer = clips_.back();
        const float left = std::max(outer.x, r.x), top = std::max(outer.y, r.y);
        const float right = std::min(outer.Right(), r.Right()), bottom = std::min(outer.Bottom(), r.Bottom());
        return Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    // Only ever sets the flag, so the order in which nodes are visited does not matter.
    void Hit(const Rect& r) {
        if (Clipped(r).Contains(point_)) covered = true;
    }

    Vec2 point_;
    std::vector<Rect> clips_;
};

}  // namespace

const RecordedNode* RecordedView::Node(std::string_view name) const {
    // Returns the first match in template order and compares the whole name; the "ancestor/node"
    // form is not split here. The pointer is into `nodes` and lives no longer than this record.
    for (const RecordedNode& node : nodes)
        if (node.name == name) return &node;
    return nullptr;
}

// Keeps a reference to the runtime, which must outlive the backend.
RecordingBackend::RecordingBackend(UiRuntime& runtime, Size canvas) : runtime_(runtime), canvas_(canvas) {}

// Can be const because the pass writes its results into the elements, whose layoutRect is mutable,
// and not into the backend.
void RecordingBackend::Layout() const {
    LayoutPass pass(measurer_);
    pass.Run(runtime_, canvas_);
}

std::vector<RecordedView> RecordingBackend::Views() const {
    Layout();
    Recorder recorder;
    WalkDisplay(runtime_, recorder);
    // The move is needed: returning a member of a local object would otherwise copy the whole
    // vector.
    return std::move(recorder.views);
}

std::optional<RecordedView> RecordingBackend::FindView(std::string_view templateName) const {
    std::vector<RecordedView> views = Views();
    // Views come back to front, so the reverse search meets the topmost one first.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (it->shown && it->templateName == templateName) return std::move(*it);
    return std::nullopt;
}

std::string RecordingBackend::Text(std::string_view templateName, std::string_view nodeName) const {
    const auto view = FindView(templateName);
    if (!view) throw core::KeyNotFoundException("No shown view of template '" + std::string(templateName) + "'");
    // Only the view has to be shown; a hidden node in it still gives its text. The pointer is into
    // the local `view`, so the text is returned as a copy.
    const RecordedNode* node = view->Node(nodeName);
    if (!node)
        throw core::KeyNotFoundException("View template '" + std::string(templateName) + "' has no node '" +
                                         std::string(nodeName) + "'");
    return node->text;
}

namespace {
// "node", or "ancestor/node": a node of that name with an ancestor of that name (two buttons
// of one name in one template, such as the main menu's feature buttons).
bool NameMatches(const ViewNode& node, std::string_view name) {
    // Splits at the last slash. For "shop/okButton" the slash is at 4, the node name starts at 5
    // and the ancestor is "shop", at any distance above. In "a/b/c" the ancestor is "a/b",
    // compared as one name and not as a path.
    const size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return node.Name() == name;
    if (node.Name() != name.substr(slash + 1)) return false;
    const std::string_view ancestor = name.substr(0, slash);
    for (const ViewNode* up = node.Parent(); up != nullptr; up = up->Parent())
        if (up->Name() == ancestor) return true;
    return false;
}
}  // namespace

// Finds the topmost live node that passes every filter. An empty template name or a null state
// switches that filter off. Nodes that match by name but cannot take input are passed over, so a
// usable one further back can still be found.
ViewNode* RecordingBackend::FindTarget(std::string_view templateName, std::string_view nodeName,
                                       const State* state) const {
    Layout();
    Recorder recorder;
    WalkDisplay(runtime_, recorder);
    for (auto it = recorder.nodes.rbegin(); it != recorder.nodes.rend(); ++it) {
        const RecordedView& view = recorder.views[it->view];
        if (!templateName.empty() && view.templateName != templateName) continue;
        if (state != nullptr && view.state != state) continue;
        if (!NameMatches(*it->node, nodeName) || !it->context.shown || !it->context.takesInput) continue;
        if (!it->node->CanReceiveInput()) continue;
        // The walk hands out const nodes, but the actions need to change them.
        return const_cast<ViewNode*>(it->node);
    }
    return nullptr;
}

bool RecordingBackend::Click(std::string_view nodeName) { return Click(std::string_view{}, nodeName); }

bool RecordingBackend::Click(std::string_view templateName, std::string_view nodeName) {
    ViewNode* node = FindTarget(templateName, nodeName);
    return node && node->Click();
}

bool RecordingBackend::ClickInView(const State* state, std::string_view nodeName) {
    // A null state must stop here, since FindTarget would read it as "any view" and click a node
    // elsewhere.
    ViewNode* node = state ? FindTarget({}, nodeName, state) : nullptr;
    return node && node->Click();
}

bool RecordingBackend::SetToggle(std::string_view nodeName, bool on) {
    ViewNode* node = FindTarget({}, nodeName);
    // The kind is checked after the search. If the topmost usable node of that name is not a
    // toggle, the call fails without looking at nodes behind it; SetSlider and SubmitText work the
    // same way.
    return node && node->Kind() == NodeKind::Toggle && node->UserSetToggle(on);
}

bool RecordingBackend::SetSlider(std::string_view nodeName, float value) {
    ViewNode* node = FindTarget({}, nodeName);
    return node && node->Kind() == NodeKind::Slider && node->UserSetValue(value);
}

bool RecordingBackend::SubmitText(std::string_view nodeName, std::string_view text) {
    ViewNode* node = FindTarget({}, nodeName);
    return node && node->Kind() == NodeKind::InputField && node->UserSubmitText(text);
}

bool RecordingBackend::TapOutsideDialog() {
    Layout();
    Recorder recorder;
    WalkDisplay(runtime_, recorder);
    if (recorder.dialogs.empty()) return false;
    // The last recorded dialog is the topmost. The result is true once Dismiss is called, whatever
    // the dialog then does.
    recorder.dialogs.back()->Dismiss();
    return true;
}

std::string RecordingBackend::Dump() const {
    std::ostringstream out;
    // Hidden views keep their heading line, marked "(hidden)", while hidden nodes are skipped
    // below.
    for (const RecordedView& view : Views()) {
        out << (view.shown ? "" : "(hidden) ") << view.templateName << " [" << view.stateType << "] opacity " << view.opacity
            << (view.takesInput ? "" : " no-input") << "\n";
        for (const RecordedNode& node : view.nodes) {
            if (!node.shown) continue;
            out << "  " << NodeKindName(node.kind) << " '" << node.name << "'";
            if (!node.plainText.empty()) out << " \"" << node.plainText << "\"";
            if (node.kind == NodeKind::Slider) out << " value " << node.value;
            if (node.kind == NodeKind::Toggle) out << (node.isOn ? " on" : " off");
            // Printed only for a partly filled image: 0.5 adds " fill 0.5", and 1 adds nothing.
            if (node.kind == NodeKind::Image && node.fillAmount < 1) out << " fill " << node.fillAmount;
            if (!node.interactable) out << " (not interactable)";
            out << "\n";
        }
    }
    return out.str();
}

bool RecordingBackend::IsOverUi(Vec2 point) const {
    Layout();
    // The point must be in the same layout units as the rectangles the pass has just written.
    Cover cover(point);
    WalkDisplay(runtime_, cover);
    return cover.covered;
}

}  // namespace hm::ui

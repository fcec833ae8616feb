#pragma once
// The backend for tests and headless runs: records what every mounted view shows and plays a
// player's actions by node name.
//
//   RecordingBackend screen(ui);
//   ui.Frame(dt);
//   EXPECT_EQ(screen.Text("AlertView", "message"), "No gems");
//   screen.Click("okButton");   // the topmost shown, interactable node of that name
//
// `Views()` lists the mounted views back to front (a fresh walk each call; the texts are the
// shown texts: variables filled, localized, rich-text tags kept; `plainText` drops the tags).
// Actions reach only nodes that are shown, interactable and in a route that takes input, like a
// real tap, but they are found by name, not by position. Each walk runs a layout pass first, so
// scroll positions and scroll-to-key work headless too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout/Geometry.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {

class UiRuntime;
class ViewNode;
class ViewInstance;
class State;

struct RecordedNode {
    std::string name;
    NodeKind kind = NodeKind::Panel;
    bool shown = false;          // on stage and active up to the view's root
    bool interactable = false;
    std::string text;            // shown text with rich-text tags
    std::string plainText;       // shown text without tags
    std::string sprite;
    float fillAmount = 1;
    float value = 0;             // sliders
    bool isOn = false;           // toggles
    std::optional<Color> color;
    Rect rect;                   // from the layout pass, layout units
    Vec2 scale{1, 1};            // drawn scale (punches)
};

struct RecordedView {
    std::string templateName;
    std::string stateType;
    const State* state = nullptr;
    bool shown = false;
    bool takesInput = false;
    float opacity = 1;
    std::vector<RecordedNode> nodes;  // depth first, in template order

    const RecordedNode* Node(std::string_view name) const;
};

class RecordingBackend {
public:
    explicit RecordingBackend(UiRuntime& runtime, Size canvas = {kReferenceWidth, kReferenceHeight});

    std::vector<RecordedView> Views() const;
    // The topmost shown view made from that template; none when no such view is shown.
    std::optional<RecordedView> FindView(std::string_view templateName) const;
    bool Shows(std::string_view templateName) const { return FindView(templateName).has_value(); }
    // The shown text of a node of the topmost shown view of the template; throws
    // hm::core::KeyNotFoundException naming what is missing.
    std::string Text(std::string_view templateName, std::string_view nodeName) const;

    // Player actions; false when no node takes them.
    // `nodeName` may be "ancestor/node" to pick one of several nodes of one name.
    bool Click(std::string_view nodeName);
    bool Click(std::string_view templateName, std::string_view nodeName);
    // The node of the one view whose state is `state`, where a template is shown many times.
    bool ClickInView(const State* state, std::string_view nodeName);
    bool SetToggle(std::string_view nodeName, bool on);
    bool SetSlider(std::string_view nodeName, float value);
    bool SubmitText(std::string_view nodeName, std::string_view text);
    // Whether a click on `nodeName` (a path as above) would find a node that takes it.
    bool CanClick(std::string_view nodeName) const { return FindTarget({}, nodeName) != nullptr; }
    // A tap above the topmost dismissible dialog.
    bool TapOutsideDialog();

    // Whether a point of the canvas (layout units, from the top-left corner) is over something
    // of the UI, as the drawing backend sees it: a control (interactable or not), or, in a route
    // that takes input, a coloured panel or image, a scroll list or a dialog. A touch there is
    // the UI's, not the world's. Clipping scroll lists are honoured; punch scales are not.
    bool IsOverUi(Vec2 point) const;
    Size Canvas() const { return canvas_; }
    void SetCanvas(Size canvas) { canvas_ = canvas; }

    // Every shown view and node, one per line (for failure messages).
    std::string Dump() const;

private:
    ViewNode* FindTarget(std::string_view templateName, std::string_view nodeName, const State* state = nullptr) const;
    void Layout() const;

    UiRuntime& runtime_;
    Size canvas_;
    EstimatingTextMeasurer measurer_;
};

}  // namespace hm::ui

/*
 * Connects the nodes of each drop view to its state. Awake looks up nodes, subscribes the clicks
 * and builds the style set; Render then pushes the state into those nodes through the pointers
 * Awake stored, so Awake has to run first. The two marker views also copy their world position on
 * activation. Marker clicks ask for the current state when they fire and do nothing without one.
 */
#include "ui/app/drops/DropViews.h"

#include "foundation/styles/ViewStyleSet.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;

constexpr const char* kDefaultStyle = "Default";

}  // namespace

// ---- DropView ----

DropView::DropView() = default;
// Defined here, where ViewStyleSet is complete: the header only forward-declares it, and
// destroying the unique_ptr needs the full type.
DropView::~DropView() = default;

void DropView::Awake() {
    Node("dropButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->TakeDrop();
    });
    Root().SetOffset({0, 0});
    styles_ = StylesWithSlot(Root());
}

void DropView::OnActivate() {
    // Copied once per activation; Render does not refresh it, and without a state the previous
    // anchor stays.
    if (Current()) anchor_ = Current()->WorldPosition();
}

void DropView::Render(Widgets::IDropState& state) { styles_->Get(kStyleSlot).Apply(state.Style(), false); }

// ---- LocationDropView ----

LocationDropView::LocationDropView() = default;
LocationDropView::~LocationDropView() = default;

void LocationDropView::Awake() {
    Node("dropButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Click();
    });
    root_ = &Node("root");
    panel_ = &Node("dropViewPanel", NodeKind::Host);
    Root().SetOffset({0, 0});
    styles_ = StylesWithSlot(Root());
}

void LocationDropView::OnActivate() {
    if (Current()) anchor_ = Current()->WorldPosition();
}

void LocationDropView::Render(Widgets::ILocationDropState& state) {
    const bool visible = state.Visible();
    if (root_->Active() != visible) root_->SetActive(visible);
    Show(*panel_, state.DropState());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

// ---- LocationDropWindowView ----

LocationDropWindowView::LocationDropWindowView() = default;
LocationDropWindowView::~LocationDropWindowView() = default;

void LocationDropWindowView::Awake() {
    closeThrottle_ = ClickThrottledExtension::ClickThrottled(
        &Node("buttonClose", NodeKind::Button),
        [this]() -> std::function<void()> {
            // An empty function means there is nothing to close; otherwise the closure keeps the
            // state found now instead of asking again when it runs.
            if (!Current()) return {};
            return [state = Current()] { state->Close(); };
        },
        kCloseThrottleSeconds);
    panel_ = &Node("viewPanel", NodeKind::Host);
    styles_ = StylesWithSlot(Root());
}

void LocationDropWindowView::Render(Widgets::ILocationDropWindowState& state) {
    Show(*panel_, state.CardState());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views

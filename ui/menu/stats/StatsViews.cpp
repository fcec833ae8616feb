/*
 * Fits the popup's list panel to its content and fills in the texts of each line. Awake looks up
 * the nodes, OnActivate notes the panel's starting size, and Render and Update both end in Resize.
 * That works from the noted size, not the current one, so repeated calls don't add up.
 */
#include "ui/menu/stats/StatsViews.h"

#include <algorithm>

#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/ui/layout/Grid.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigDouble;
using Velloran::StyleComponents::StyleContext;

constexpr const char* kDefaultStyle = "Default";

}  // namespace

// ---- StatsView ----

StatsView::StatsView() = default;
// Defined here because the header only forward-declares the style types, and unique_ptr needs the
// full type to delete them.
StatsView::~StatsView() = default;

void StatsView::Awake() {
    for (const char* button : {"closeButton", "backgroundCloseButton"}) {
        Node(button, NodeKind::Button).OnClick().Subscribe([this] {
            // A click while the view has no state is ignored.
            if (Current()) Current()->Close();
        });
    }
    elementsRect_ = &Node("elementsRect");
    elementsPanel_ = &Node("elementsPanel", NodeKind::Host);
    frame_ = FindNode(kFrameNode);
    styles_ = StylesWithSlot(Root());
}

void StatsView::OnActivate() {
    remembered_ = hm::ui::Size{elementsRect_->Width().value_or(0.0f), elementsRect_->Height().value_or(0.0f)};
}

void StatsView::OnDeactivate() { elementsRect_->SetSize(remembered_.width, remembered_.height); }

void StatsView::Render(Widgets::IStatsState& state) {
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
    Show(*elementsPanel_, state.Elements());
    Resize();
}

void StatsView::Update(const hm::ui::UiFrame&) { Resize(); }

void StatsView::Resize() {
    if (!Current()) return;
    // Without a built scroll grid the cast gives null, and the panel stays at its remembered
    // height.
    const auto* list = dynamic_cast<const hm::ui::ScrollGridState*>(Current()->Elements().Value());
    float height = remembered_.height + (list ? list->ContentHeight() : 0.0f);
    // The frame around the list stays inside the view (the last layout tells the room).
    const float room = Root().layoutRect.height;
    if (const hm::ui::ViewNode* frame = frame_; frame && room > 0) {
        const float around = frame->layoutRect.height - elementsRect_->layoutRect.height;
        // With room 800, a frame of 500 and a panel of 300, 200 lies around the list, so a wanted
        // height of 1000 is cut to 600. The inner max keeps the cap from falling below the
        // remembered height when room is short.
        height = std::min(height, std::max(remembered_.height, room - around));
    }
    // Update comes here again and again, so the size is written only when it differs; an unset
    // width or height also counts as different.
    if (elementsRect_->Width() != remembered_.width || elementsRect_->Height() != height)
        elementsRect_->SetSize(remembered_.width, height);
}

// ---- StatsElementView ----

StatsElementView::StatsElementView() = default;
StatsElementView::~StatsElementView() = default;

std::string StatsElementView::StatText(const BigDouble& value) {
    // Only an exact zero gives the dash; a small fraction such as 0.01 still goes to ToString.
    return value == BigDouble::Zero ? std::string(kNoValue) : Skerrow::Numeric::BigString::ToString(value);
}

void StatsElementView::Awake() {
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void StatsElementView::Render(Widgets::IStatsElementState& state) {
    styleContext_->SetVariable("unit", state.UnitKey());
    styleContext_->SetVariable("health", StatText(state.Health()));
    styleContext_->SetVariable("damage", StatText(state.Damage()));
    styleContext_->SetVariable("speed", StatText(state.Speed()));
    styleContext_->SetVariable("regen", StatText(state.Regen()));
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views

/*
 * Runs two stateful widgets whose states outlive the widgets that configure them. The dialog state
 * keeps the drag distance and a dismissed flag, and DialogLayout reads both settings and offset
 * back from it when it arranges the sheet. The cross-fade state keeps the outgoing child, a slot
 * number and one AnimationController that both fade layers share. A child change restarts that
 * controller, and its completion drops the old child and asks for another build.
 */
#include "platform/ui/layout/Dialogs.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/layout/Layouts.h"

namespace hm::ui {
namespace {

constexpr float kDismissFraction = 1.0f / 3.0f;  // of the sheet's height, dragged down

// One layer of a cross-fade: the incoming child follows the fade, the outgoing one its inverse.
// Both kinds are this one type, so a child keeps its element when it turns from incoming to outgoing.
class FadeLayer final : public LayoutWidget {
public:
    FadeLayer(std::shared_ptr<AnimationController> fade, bool outgoing, WidgetPtr child)
        : fade_(std::move(fade)), outgoing_(outgoing) {
        children_.push_back(std::move(child));
    }
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    // Read from the shared controller at each call, so the two opacities add up to 1: a fade value
    // of 0.25 gives 0.25 incoming and 0.75 outgoing.
    float Opacity() const override { return outgoing_ ? 1.0f - fade_->UntrackedValue() : fade_->UntrackedValue(); }

private:
    std::shared_ptr<AnimationController> fade_;
    bool outgoing_;
    std::vector<WidgetPtr> children_;
};

}  // namespace

std::unique_ptr<State> DismissibleDialog::CreateState() { return std::make_unique<DismissibleDialogState>(); }

void DismissibleDialogState::Dismiss() {
    if (dismissed_) return;
    // Set before the callback runs, so a callback that calls Dismiss again, or throws, cannot
    // cause a second call.
    dismissed_ = true;
    if (const auto& onDismiss = Widget().Settings().onDismiss) {
        try {
            onDismiss();
        } catch (const std::exception& error) {
            core::Log::Exception(error);
        }
    }
}

void DismissibleDialogState::Drag(float delta) {
    // The offset stops at 0, so the sheet cannot be pulled above its resting place: offset 10 with
    // delta -30 gives 0.
    if (!dismissed_) drag_ = std::max(0.0f, drag_ + delta);
}

void DismissibleDialogState::Release() {
    // With a height of 600 the limit is about 200: a release at 250 dismisses, one at 150 puts the
    // sheet back at once.
    if (drag_ >= Widget().Settings().collapsedHeight * kDismissFraction) {
        Dismiss();
        return;
    }
    drag_ = 0;
}

WidgetPtr DismissibleDialogState::Build(BuildContext&) { return std::make_shared<DialogLayout>(*this, Widget().Settings().child); }

DialogLayout::DialogLayout(DismissibleDialogState& state, WidgetPtr child) : state_(state) {
    if (child) children_.push_back(std::move(child));
}

std::optional<Color> DialogLayout::Fill() const { return state_.Widget().Settings().barrierColor; }

void DialogLayout::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    const float height = std::min(state_.Widget().Settings().collapsedHeight, rect.height);
    // The sheet rests on the bottom edge and moves down by the drag. In a box at y 0 and 1920
    // tall, a 600 sheet dragged by 50 sits at y 1370.
    const Rect sheet{rect.x, rect.y + rect.height - height + state_.DragOffset(), rect.width, height};
    for (const auto& child : self.LayoutChildren()) pass.Place(*child, sheet);
}

std::unique_ptr<State> CrossFade::CreateState() { return std::make_unique<CrossFadeState>(); }

void CrossFadeState::InitState() {
    fade_ = std::make_shared<AnimationController>(Runtime(), Widget().Duration(), 0.0f, "hm::ui::CrossFade");
    // Starts at the end of the fade, so the first child appears at full opacity.
    fade_->SetValue(1.0f);
    fade_->StatusChanged().Subscribe([this](AnimationStatus status) {
        // Without an old child there is nothing to remove, so completion causes no rebuild.
        if (status == AnimationStatus::Completed && previous_) {
            previous_.reset();
            MarkNeedsBuild();  // again, without the old child
        }
    });
}

void CrossFadeState::Dispose() { fade_->Stop(); }

void CrossFadeState::DidUpdateWidget(const hm::ui::Widget& oldWidget) {
    const WidgetPtr& before = static_cast<const CrossFade&>(oldWidget).Child();
    const WidgetPtr& now = Widget().Child();
    // CanUpdate needs two widgets; if either child is null, they count as the same only when both
    // are.
    const bool same = before && now ? Element::CanUpdate(*before, *now) : before == now;
    if (same) return;
    // A change during a fade replaces the old child still held here, so there are at most two
    // layers.
    previous_ = before;
    slot_ = 1 - slot_;
    fade_->SetDurations(Widget().Duration(), 0.0f);
    fade_->SetValue(0.0f);
    fade_->Forward();
}

bool CrossFadeState::IsFading() const { return previous_ != nullptr; }

WidgetPtr CrossFadeState::Build(BuildContext&) {
    std::vector<WidgetPtr> layers;
    // After the slot flips from 0 to 1, the outgoing child is built as "slot0", the key it had
    // while incoming, and so keeps its element. The new child gets "slot1".
    if (previous_) layers.push_back(Keyed<FadeLayer>(Key("slot" + std::to_string(1 - slot_)), fade_, true, previous_));
    if (Widget().Child()) layers.push_back(Keyed<FadeLayer>(Key("slot" + std::to_string(slot_)), fade_, false, Widget().Child()));
    return std::make_shared<Stack>(std::move(layers));
}

}  // namespace hm::ui

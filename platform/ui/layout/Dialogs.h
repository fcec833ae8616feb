#pragma once
// Two stateful layout pieces:
//   DismissibleDialog  a sheet at the bottom of its box, `collapsedHeight` tall; a tap above it or
//                      a downward drag past a third of its height dismisses it (`onDismiss`, once)
//   CrossFade          shows its child; when the child changes to another widget (type or key) the
//                      old one fades out while the new one fades in, over `duration` unscaled seconds
// Sizes are layout units.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/core/State.h"
#include "platform/ui/layout/LayoutWidget.h"
#include "platform/ui/navigation/AnimationController.h"

namespace hm::ui {

class DismissibleDialogState;

class DismissibleDialog final : public StatefulWidget {
public:
    struct Setup {
        WidgetPtr child{};
        float collapsedHeight = 0;          // layout units
        std::function<void()> onDismiss{};
        std::optional<Color> barrierColor{};
    };
    explicit DismissibleDialog(Setup setup) : setup_(std::move(setup)) {}
    const Setup& Settings() const { return setup_; }
    std::unique_ptr<State> CreateState() override;

private:
    Setup setup_;
};

class DismissibleDialogState final : public StateOf<DismissibleDialog> {
public:
    // Calls `onDismiss` the first time; later calls do nothing.
    void Dismiss();
    bool IsDismissed() const { return dismissed_; }
    // Dragging the sheet: positive is downwards, in layout units; release decides.
    void Drag(float delta);
    void Release();
    float DragOffset() const { return drag_; }

    WidgetPtr Build(BuildContext& context) override;

private:
    float drag_ = 0;
    bool dismissed_ = false;
};

// The layout of a dismissible dialog: child 0 is the sheet; the rest of the box is the barrier.
class DialogLayout final : public LayoutWidget {
public:
    DialogLayout(DismissibleDialogState& state, WidgetPtr child);
    DismissibleDialogState& Dialog() const { return state_; }
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    void Arrange(LayoutPass& pass, const Element& self, Rect rect) const override;
    std::optional<Color> Fill() const override;

private:
    DismissibleDialogState& state_;
    std::vector<WidgetPtr> children_;
};

class CrossFade final : public StatefulWidget {
public:
    CrossFade(WidgetPtr child, float duration) : child_(std::move(child)), duration_(duration) {}
    const WidgetPtr& Child() const { return child_; }
    float Duration() const { return duration_; }
    std::unique_ptr<State> CreateState() override;

private:
    WidgetPtr child_;
    float duration_;  // seconds
};

class CrossFadeState final : public StateOf<CrossFade> {
public:
    void InitState() override;
    void Dispose() override;
    void DidUpdateWidget(const hm::ui::Widget& oldWidget) override;
    WidgetPtr Build(BuildContext& context) override;
    // True while an old child is still fading out.
    bool IsFading() const;

private:
    std::shared_ptr<AnimationController> fade_;  // 0 -> 1: the current child comes in
    WidgetPtr previous_;
    int slot_ = 0;  // alternates, so the new child never takes the old one's element
};

}  // namespace hm::ui

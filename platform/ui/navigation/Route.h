#pragma once
// A route: one screen on a navigator's stack. Settings are a name and a modal type (full screen or
// popup); the page builder makes the page widget; the transition builder wraps the page in its
// in / out transition, which runs for the given durations (seconds of unscaled time).
//
// A route is pushed once. Its task (`Popped()`) completes when it leaves the stack: with the pop's
// result, with an empty result when the stack is replaced, or canceled when its navigator goes
// away. A full-screen route that has come in completely hides the routes below it (they stay
// mounted); a popup leaves them visible. Only the top route takes input.

#include <any>
#include <memory>
#include <string>

#include "platform/tasks/CompletionSource.h"
#include "platform/ui/core/State.h"
#include "platform/ui/navigation/Transitions.h"

namespace hm::ui {

class NavigatorState;

enum class ModalType { Fullscreen = 0, Popup = 1 };

struct RouteSettings {
    std::string name{};
    ModalType modalType = ModalType::Fullscreen;
};

class Route {
public:
    struct Setup {
        RouteSettings settings{};
        WidgetBuilder page{};
        TransitionBuilder transition{};         // none: the page shows as it is
        float transitionDuration = 0;           // seconds, coming in
        float reverseTransitionDuration = 0;    // seconds, going out
    };
    explicit Route(Setup setup);

    const RouteSettings& Settings() const { return setup_.settings; }
    const std::string& Name() const { return setup_.settings.name; }
    bool IsFullscreen() const { return setup_.settings.modalType == ModalType::Fullscreen; }
    float TransitionDuration() const { return setup_.transitionDuration; }
    float ReverseTransitionDuration() const { return setup_.reverseTransitionDuration; }
    // Empty until the route is pushed.
    const RouteAnimations& Animations() const { return animations_; }
    hm::tasks::Task<std::any> Popped() const { return completion_.Task(); }
    bool IsOnStack() const { return navigator_ != nullptr && !leaving_; }
    // The navigator whose stack holds the route; null before the push and once it is leaving.
    NavigatorState* Navigator() const { return IsOnStack() ? navigator_ : nullptr; }

    // Toolkit side.
    WidgetPtr BuildPage(BuildContext& context, bool withTransition) const;

private:
    friend class NavigatorState;
    Setup setup_;
    RouteAnimations animations_;
    hm::tasks::CompletionSource<std::any> completion_;
    NavigatorState* navigator_ = nullptr;
    bool leaving_ = false;
    bool replaced_ = false;  // removed by a replace; goes once the new route has come in
    uint64_t id_ = 0;
};

using RoutePtr = std::shared_ptr<Route>;

// A page route with a fade in and out: the shared transition of most screens.
RoutePtr FadeRoute(RouteSettings settings, WidgetBuilder page, float transitionDuration, float reverseTransitionDuration);
// A page route without a transition.
RoutePtr PlainRoute(RouteSettings settings, WidgetBuilder page);

}  // namespace hm::ui

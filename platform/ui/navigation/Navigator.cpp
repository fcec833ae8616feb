/*
 * Keeps a list of routes, turns it into keyed pages, and moves routes in and out with their
 * animations. A route leaves in two steps: it is first marked as leaving, which takes it out of
 * the depth at once, and is erased only when an animation ends, so its page stays drawn meanwhile.
 * Popped routes wait for their own reverse run, replaced ones for the new route's forward run.
 * Each change to the list or its flags is followed by Changed, which makes Build run again.
 */
#include "platform/ui/navigation/Navigator.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/LayoutWidget.h"

namespace hm::ui {
namespace {

// One route's page inside the navigator; keyed by the route, so it keeps its state while the stack
// changes around it.
class RoutePage final : public StatefulWidget {
public:
    explicit RoutePage(RoutePtr route) : route(std::move(route)) {}
    std::unique_ptr<State> CreateState() override;
    RoutePtr route;
};

class RoutePageState final : public StateOf<RoutePage> {
public:
    WidgetPtr Build(BuildContext& context) override { return Widget().route->BuildPage(context, true); }
};

std::unique_ptr<State> RoutePage::CreateState() { return std::make_unique<RoutePageState>(); }

// The stack of route pages: hides what a finished full-screen route covers and lets only the top
// route take input.
class RouteStack final : public LayoutWidget {
public:
    RouteStack(std::vector<RoutePtr> routes, std::vector<WidgetPtr> pages)
        : routes_(std::move(routes)), pages_(std::move(pages)) {}
    const std::vector<WidgetPtr>& Children() const override { return pages_; }

    // A covering route hides what is below only once its in transition has completed. While it
    // still moves in, or after it has left the stack, the lower pages must be drawn because they
    // can be seen around or through it.
    bool ChildShown(size_t index) const override {
        for (size_t above = index + 1; above < routes_.size(); ++above) {
            const Route& route = *routes_[above];
            if (route.IsFullscreen() && route.IsOnStack() &&
                route.Animations().animation->UntrackedStatus() == AnimationStatus::Completed)
                return false;
        }
        return true;
    }
    // Just the highest route still on the stack qualifies. With A, B and C where C has left the
    // stack, B takes input while A and C do not, even if C is still drawn.
    bool ChildTakesInput(size_t index) const override {
        if (!routes_[index]->IsOnStack()) return false;
        for (size_t above = index + 1; above < routes_.size(); ++above)
            if (routes_[above]->IsOnStack()) return false;
        return true;
    }

private:
    // Parallel to `pages_`: the child at an index belongs to the route at that index.
    std::vector<RoutePtr> routes_;
    std::vector<WidgetPtr> pages_;
};

}  // namespace

std::unique_ptr<State> Navigator::CreateState() { return std::make_unique<NavigatorState>(); }

NavigatorState* Navigator::Of(BuildContext& context) { return context.FindState<NavigatorState>(); }

NavigatorState::NavigatorState() : depth_("hm::ui::NavigatorState::Depth", 0), version_("hm::ui::NavigatorState::Routes", 0) {}

NavigatorState::~NavigatorState() = default;

void NavigatorState::InitState() {
    const std::string& initial = Widget().Settings().initialRoute;
    if (initial.empty()) return;
    for (const auto& [name, factory] : Widget().Settings().routes) {
        if (name != initial) continue;
        RoutePtr route = factory ? factory() : nullptr;
        if (!route) break;
        Attach(route);
        // Going straight to 1 reports Completed inside this call; the list is still empty then, so
        // no replaced route is looked for in vain.
        route->animations_.animation->SetValue(1.0f);  // the initial route is simply there
        entries_.push_back(route);
        Changed();
        route->Popped().Forget();
        return;
    }
    core::Log::Error("[Navigator] No initial route '" + initial + "' in the route table");
}

void NavigatorState::Dispose() {
    // Whoever still waits for a route of this navigator learns that it will never be popped.
    disposed_ = true;
    // Emptying the member first means that code resumed by the cancellations below finds no routes
    // and cannot disturb these loops.
    std::vector<RoutePtr> entries;
    entries.swap(entries_);
    for (const RoutePtr& route : entries) {
        route->leaving_ = true;
        // A route may outlive the UI (a flow can hold it); its animations must not tick any more.
        route->animations_.animation->Stop();
        route->animations_.secondaryAnimation->Stop();
    }
    // At once, not after the build: the waiter is usually a flow whose state goes with this
    // navigator, and it must end before that state is destroyed.
    for (const RoutePtr& route : entries) route->completion_.TrySetCanceled();
}

void NavigatorState::Attach(const RoutePtr& route) {
    // All checks come before the first change, so a refused route and the current stack stay as
    // they were.
    if (!route) throw core::ArgumentNullException("route");
    if (route->navigator_) throw core::InvalidOperationException("Route '" + route->Name() + "' was pushed before");
    if (!IsMounted() || disposed_)
        throw core::InvalidOperationException("Navigator is not mounted; cannot push '" + route->Name() + "'");
    route->navigator_ = this;
    route->id_ = ++lastId_;
    UiRuntime& runtime = Runtime();
    route->animations_.animation = std::make_shared<AnimationController>(
        runtime, route->TransitionDuration(), route->ReverseTransitionDuration(), "Route '" + route->Name() + "'");
    // Durations start at 0 because this run follows the route above; Push and Pop set them from
    // that route each time.
    route->animations_.secondaryAnimation =
        std::make_shared<AnimationController>(runtime, 0.0f, 0.0f, "Route '" + route->Name() + "' secondary");
    // The route owns the controller and the controller owns this handler, so a strong pointer here
    // would form a cycle and keep the route alive.
    std::weak_ptr<Route> weak = route;
    route->animations_.animation->StatusChanged().Subscribe([this, weak](AnimationStatus status) {
        const RoutePtr route = weak.lock();
        if (!route || route->navigator_ != this) return;
        if (status == AnimationStatus::Dismissed && route->leaving_) Remove(route);
        if (status == AnimationStatus::Completed && !route->leaving_) RemoveReplaced();
    });
}

hm::tasks::Task<std::any> NavigatorState::Push(RoutePtr route) {
    Attach(route);
    // Taken before the new route joins the list, so the last entry is the route about to be
    // covered.
    const std::vector<RoutePtr> active = ActiveRoutes();
    if (!active.empty()) {
        AnimationController& below = *active.back()->animations_.secondaryAnimation;
        below.SetDurations(route->TransitionDuration(), route->ReverseTransitionDuration());
        below.Forward();
    }
    // Listing the route and taking its task come before Forward, since a duration of 0 completes
    // inside that call and runs the status handler.
    entries_.push_back(route);
    Changed();
    hm::tasks::Task<std::any> popped = route->Popped();
    route->animations_.animation->Forward();
    return popped;
}

hm::tasks::Task<std::any> NavigatorState::PushNamed(const std::string& name) {
    for (const auto& [routeName, factory] : Widget().Settings().routes)
        if (routeName == name && factory) return Push(factory());
    // A name whose factory is empty ends here too, just like an unknown one.
    throw core::KeyNotFoundException("Navigator has no route named '" + name + "'");
}

bool NavigatorState::Pop(const RoutePtr& route, std::any result) {
    if (!route || route->Navigator() != this) return false;
    const std::vector<RoutePtr> active = ActiveRoutes();
    // The top route needs the run of the route below as well, and a sole route needs the refusal,
    // so both go to the other overload. From A, B, C, popping B continues here: the depth falls
    // from 3 to 2 and C stays on top.
    if (active.back() == route || active.size() <= 1) return Pop(std::move(result));
    route->leaving_ = true;
    Changed();
    Complete(route, std::move(result));
    route->animations_.animation->Reverse();
    return true;
}

bool NavigatorState::Pop(std::any result) {
    const std::vector<RoutePtr> active = ActiveRoutes();
    if (active.size() <= 1) {
        // A navigator without routes would show nothing and never end a wait for its depth.
        core::Log::Warning("[Navigator] Pop ignored: " +
                           (active.empty() ? std::string("no route") : "'" + active.back()->Name() + "' is the only route"));
        return false;
    }
    const RoutePtr route = active.back();
    // Must be set before Reverse: with a duration of 0 the Dismissed status arrives inside that
    // call, and the handler removes only leaving routes.
    route->leaving_ = true;
    Changed();
    // `active` was copied before the pop and still ends with the popped route, so for A, B, C this
    // index is 1, the uncovered B.
    AnimationController& below = *active[active.size() - 2]->animations_.secondaryAnimation;
    below.SetDurations(route->TransitionDuration(), route->ReverseTransitionDuration());
    below.Reverse();
    Complete(route, std::move(result));
    route->animations_.animation->Reverse();
    return true;
}

hm::tasks::Task<std::any> NavigatorState::ReplaceAll(RoutePtr route) {
    Attach(route);
    for (const RoutePtr& old : entries_) {
        // Routes already leaving have had their result and go by their own transition. The others
        // stay drawn until the new route completes; if a second replacement comes first, the first
        // new route is marked too and both go together.
        if (old->leaving_) continue;
        old->leaving_ = true;
        old->replaced_ = true;
        Complete(old, {});
    }
    entries_.push_back(route);
    Changed();
    hm::tasks::Task<std::any> popped = route->Popped();
    route->animations_.animation->Forward();
    return popped;
}

bool NavigatorState::CanPop() const { return ActiveRoutes().size() > 1; }

std::vector<std::string> NavigatorState::RouteNames() const {
    std::vector<std::string> names;
    for (const RoutePtr& route : entries_)
        if (!route->leaving_) names.push_back(route->Name());
    return names;
}

RoutePtr NavigatorState::TopRoute() const {
    const std::vector<RoutePtr> active = ActiveRoutes();
    return active.empty() ? nullptr : active.back();
}

// Returns a copy, bottom to top, that stays valid while callers change the list. It reads no atom,
// so CanPop, RouteNames and TopRoute do not make a build depend on the stack.
std::vector<RoutePtr> NavigatorState::ActiveRoutes() const {
    std::vector<RoutePtr> active;
    for (const RoutePtr& route : entries_)
        if (!route->leaving_) active.push_back(route);
    return active;
}

// The depth can stay equal, as when one route replaces a sole one (1 to 1) or a leaving page is
// erased. The version rises each time, so the pages are still rebuilt.
void NavigatorState::Changed() {
    depth_.SetValue(static_cast<int>(ActiveRoutes().size()));
    version_.SetValue(version_.UntrackedValue() + 1);
}

// `route` must be the caller's own pointer and not an element of `entries_`, because erasing
// shifts the elements and the next line still uses it.
void NavigatorState::Remove(const RoutePtr& route) {
    std::erase(entries_, route);
    route->navigator_ = nullptr;
    Changed();
}

void NavigatorState::RemoveReplaced() {
    // Collected first because Remove erases from `entries_`, which would break a loop over it.
    std::vector<RoutePtr> replaced;
    for (const RoutePtr& route : entries_)
        if (route->replaced_) replaced.push_back(route);
    for (const RoutePtr& route : replaced) Remove(route);
}

void NavigatorState::Complete(const RoutePtr& route, std::any result) {
    // The callback holds the completion itself, so the result can still be delivered after the
    // route has been removed.
    auto completion = route->completion_;
    // Resuming the pusher inside a build could change the tree being built.
    Runtime().AfterBuild([completion, result = std::move(result)]() mutable { completion.TrySetResult(std::move(result)); });
}

WidgetPtr NavigatorState::Build(BuildContext&) {
    // The value is unused; reading it ties this build to the version, which Changed raises.
    version_.Value();
    std::vector<WidgetPtr> pages;
    pages.reserve(entries_.size());
    // The id is unique within this navigator, so a page keeps its state when routes around it come
    // and go.
    for (const RoutePtr& route : entries_) pages.push_back(Keyed<RoutePage>(Key("route#" + std::to_string(route->id_)), route));
    return std::make_shared<RouteStack>(entries_, std::move(pages));
}

}  // namespace hm::ui

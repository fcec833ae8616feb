#pragma once
// A navigator: a stack of routes, shown bottom to top. It starts with its initial route (taken from
// its route table, shown at once without a transition).
//
//   auto popped = NavigatorState::Of(context)->Push<bool>(FadeRoute({"alert_ok", ModalType::Popup}, ...));
//   bool ok = co_await popped;                    // true / false from the page's Pop(result)
//
// `Push` returns a task completed when that route is popped, with the pop's result (a typed push
// gives T{} for an empty or other result). `Pop` pops the top route; `Pop(route)` pops that route
// wherever it is on the stack (a popup's own close, which must not take another route with it);
// popping the only route is refused (logged, false), so a navigator always shows something.
// `ReplaceAll` puts one route in place of the whole stack. `Depth()` (reactive) counts the routes
// on the stack, leaving ones excluded. A route popped while the tree is building (from a page's
// init, say) leaves normally; its task completes once the build has finished. When the navigator
// goes, the tasks of its routes are canceled at once, inside its disposal, so a coroutine waiting
// for one ends while whatever it belongs to still exists.

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/State.h"
#include "platform/ui/navigation/Route.h"

namespace hm::ui {

class NavigatorState;

class Navigator final : public StatefulWidget {
public:
    struct Setup {
        std::string initialRoute{};
        std::vector<std::pair<std::string, std::function<RoutePtr()>>> routes{};  // the route table
    };
    explicit Navigator(Setup setup) : setup_(std::move(setup)) {}
    const Setup& Settings() const { return setup_; }
    std::unique_ptr<State> CreateState() override;

    // The nearest navigator at or above `context`; null when there is none.
    static NavigatorState* Of(BuildContext& context);

private:
    Setup setup_;
};

class NavigatorState final : public StateOf<Navigator> {
public:
    NavigatorState();
    ~NavigatorState() override;

    static NavigatorState* Of(BuildContext& context) { return Navigator::Of(context); }

    // Throws hm::core::InvalidOperationException when the route was pushed before or the navigator
    // is not mounted.
    hm::tasks::Task<std::any> Push(RoutePtr route);
    template <class T>
    hm::tasks::Task<T> Push(RoutePtr route) {
        return As<T>(Push(std::move(route)));
    }
    // A route from the route table; throws hm::core::KeyNotFoundException for an unknown name.
    hm::tasks::Task<std::any> PushNamed(const std::string& name);
    bool Pop(std::any result = {});
    // Pops `route` when it is on this navigator's stack and not the only route there: the top one
    // as `Pop` does; one lower down leaves where it is (its out transition plays) under the routes
    // above it. False, and nothing changes, otherwise.
    bool Pop(const RoutePtr& route, std::any result = {});
    hm::tasks::Task<std::any> ReplaceAll(RoutePtr route);
    bool CanPop() const;

    int Depth() const { return depth_.Value(); }
    std::vector<std::string> RouteNames() const;
    RoutePtr TopRoute() const;

    void InitState() override;
    void Dispose() override;
    WidgetPtr Build(BuildContext& context) override;

private:
    template <class T>
    static hm::tasks::Task<T> As(hm::tasks::Task<std::any> task) {
        std::any result = co_await task;
        if (const T* value = std::any_cast<T>(&result)) co_return *value;
        co_return T{};
    }
    void Attach(const RoutePtr& route);
    void Changed();
    void Remove(const RoutePtr& route);
    void RemoveReplaced();
    void Complete(const RoutePtr& route, std::any result);
    std::vector<RoutePtr> ActiveRoutes() const;

    std::vector<RoutePtr> entries_;  // bottom to top, leaving and replaced ones included
    hm::reactive::Atom<int> depth_;
    hm::reactive::Atom<uint64_t> version_;
    uint64_t lastId_ = 0;
    bool disposed_ = false;  // a waiter resumed by the disposal may try to push again
};

}  // namespace hm::ui

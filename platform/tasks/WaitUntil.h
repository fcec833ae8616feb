#pragma once
// Waits until a predicate over reactive values holds.
//
//   co_await WaitUntil([this] { return levelCompleted.Value(); }, Lifetime());
//
// The predicate is evaluated at once, recording the reactive values it reads; if it holds, the
// wait does not suspend. Otherwise it is evaluated again at `hm::reactive::Recompute()` after one
// of those values changed, and the coroutine resumes there, in the frame in which the predicate
// became true and after the code that changed it has run. A predicate that reads no reactive
// value is polled at every Recompute(). An exception thrown by the predicate is rethrown at the
// co_await. When the lifetime ends, the wait throws OperationCanceledException (at once, inside
// the Dispose call). Main thread only.

#include "platform/reactive/Lifetime.h"
#include "platform/reactive/detail/ReactiveNode.h"
#include "platform/tasks/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>

namespace hm::tasks {

namespace detail {

class WaitUntilAwaiter final : public hm::reactive::detail::ScheduledNode, public ScheduledWait {
public:
    WaitUntilAwaiter(std::function<bool()> predicate, hm::reactive::Lifetime lifetime);
    ~WaitUntilAwaiter() override;
    WaitUntilAwaiter(const WaitUntilAwaiter&) = delete;
    WaitUntilAwaiter& operator=(const WaitUntilAwaiter&) = delete;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume();

    void Execute() override;
    void DestroyWaiter() override;

private:
    // Evaluates the predicate, recording its reads; true when the wait is over.
    bool Evaluate();
    void Finish();

    std::function<bool()> predicate_;
    hm::reactive::Lifetime lifetime_;
    hm::reactive::LifetimeRegistration registration_;
    std::coroutine_handle<> handle_;
    std::exception_ptr error_;
    bool canceled_ = false;
};

}  // namespace detail

detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, hm::reactive::Lifetime lifetime = {});

// g++ 12 destroys a closure temporary written inside a co_await expression twice, which breaks
// closures that own something (an Atom, a shared_ptr, a string). Such predicates must be named
// first; closures capturing only `this`, pointers, references or plain values are fine.
template <class F>
    requires(!std::is_lvalue_reference_v<F> && !std::is_same_v<std::decay_t<F>, std::function<bool()>> &&
             std::is_invocable_r_v<bool, F&>)
detail::WaitUntilAwaiter WaitUntil(F&& predicate, hm::reactive::Lifetime lifetime = {}) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "a temporary predicate that owns values is destroyed twice by g++ 12 inside co_await: "
                  "name it first (auto p = [...]{...}; co_await WaitUntil(p)) or capture only this/pointers");
    return WaitUntil(std::function<bool()>(std::move(predicate)), std::move(lifetime));
}

}  // namespace hm::tasks

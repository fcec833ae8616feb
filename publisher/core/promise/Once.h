#pragma once
// One-shot promises: completed at most once; actions that wait for one run when it completes,
// or at once when it already has. Every asynchronous result of the publisher layer is one.
//
//   auto done = std::make_shared<Once<int>>();
//   done->OnComplete([](const int& value) { ... });   // waits
//   done->Complete(4);                                 // runs the waiting actions, in order
//   done->Complete(5);                                 // ignored: the first result stays
//   done->OnComplete([] { ... });                      // complete: runs at once
//
// `IOnce<>` is the untyped view (complete or not, run an action on completion); `IOnce<T>` adds
// the result. `Once<>` is a promise without a result of its own (an empty `std::any`).
// Completion runs the actions synchronously inside `Complete`, on the caller's thread, in the
// order they were added; an action added meanwhile finds the promise complete and runs at once.
// An action that throws stops the ones after it and the exception reaches the completer; the
// promise stays complete. A promise is shared by its completer and its subscribers: make it with
// `std::make_shared` (`Bind` needs that). Not thread-safe: complete and subscribe on the main
// thread (other threads hand over through `MainThreadDispatcher`).

#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quenmark {

template <class TResult = void>
class IOnce;

template <>
class IOnce<void> {
public:
    using Action = std::function<void()>;

    virtual ~IOnce() = default;
    virtual bool IsComplete() const = 0;
    // Runs `action` on completion, ignoring the result (at once when complete; empty: ignored).
    virtual IOnce<>& OnComplete(Action action) = 0;
};

template <class TResult>
class IOnce : public virtual IOnce<> {
public:
    using ResultAction = std::function<void(const TResult&)>;
    using IOnce<>::OnComplete;

    // Runs `action` with the result on completion (at once when complete; empty: ignored).
    virtual IOnce<TResult>& OnComplete(ResultAction action) = 0;
};

template <class TResult = std::any>
class Once : public virtual IOnce<TResult>, public std::enable_shared_from_this<Once<TResult>> {
public:
    using typename IOnce<TResult>::ResultAction;
    using Action = IOnce<>::Action;

    Once() = default;
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    bool IsComplete() const override { return complete_; }
    // The result; the type's empty value while pending.
    const TResult& Result() const { return result_; }

    // Stores the result and runs the waiting actions in the order they were added; ignored when
    // already complete.
    virtual void Complete(TResult result) {
        if (complete_) return;
        result_ = std::move(result);
        std::vector<ResultAction> waiting;
        waiting.swap(actions_);
        complete_ = true;
        for (const ResultAction& action : waiting) action(result_);
    }

    IOnce<TResult>& OnComplete(ResultAction action) override {
        if (!action) return *this;
        if (complete_)
            action(result_);
        else
            actions_.push_back(std::move(action));
        return *this;
    }

    IOnce<>& OnComplete(Action action) override {
        if (!action) return *this;
        return OnComplete(ResultAction([action = std::move(action)](const TResult&) { action(); }));
    }

    // Completes this promise with `other`'s result when `other` completes (at once when it has).
    // This promise must be owned by a shared_ptr: `other` keeps it alive until then.
    void Bind(IOnce<TResult>& other) {
        std::shared_ptr<Once> self = this->shared_from_this();
        other.OnComplete(ResultAction([self](const TResult& result) { self->Complete(result); }));
    }

private:
    bool complete_ = false;
    TResult result_{};
    std::vector<ResultAction> actions_;
};

}  // namespace Quenmark

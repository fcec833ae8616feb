#pragma once
// Promises of an outcome: completed either true with a `TTrue` value or false with a `TFalse`
// value (success or failure); see Once.h for what all promises share.
//
//   auto request = std::make_shared<BinOnce<std::string, RequestError>>();
//   request->OnTrue([](const std::string& text) { ... }).OnFalse([](const RequestError& e) { ... });
//   auto length = request->MapTrue([](const std::string& text) { return text.size(); });
//   request->CompleteTrue("reply");   // runs the OnTrue actions, then completes `length` true
//
// `IBinOnce<>` is the untyped view (complete, failed, run an action on success); `IBinOnce<T>`
// leaves the failure value untyped (`std::any`), and `BinOnce<>` carries no values at all
// (`CompleteTrue({})`). A subscriber runs only for its outcome and only when the stored result
// holds a value of the type it expects (`Complete` with a plain `BinResult<>` or another type
// skips it). `Complete(nullptr)` throws InvalidOperationException "BinOnce cannot be completed
// with a null BinResult" and leaves the promise pending. `MapTrue` passes a failure on with its
// value and type unchanged, so a chain of them ends with the first failure. Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "publisher/core/promise/BinResult.h"
#include "publisher/core/promise/Once.h"

namespace Quenmark {

template <class TTrue = void, class TFalse = std::any>
class IBinOnce;

template <class TTrue = std::any, class TFalse = std::any>
class BinOnce;

template <>
class IBinOnce<void, std::any> : public virtual IOnce<> {
public:
    // Complete with the false outcome; false while pending.
    virtual bool False() const = 0;
    // Runs `action` on a true outcome that carries the promise's true type.
    virtual IBinOnce<>& OnTrue(Action action) = 0;
};

template <class TTrue, class TFalse>
class IBinOnce : public virtual IBinOnce<>, public virtual IOnce<BinResultPtr> {
public:
    using TrueAction = std::function<void(const TTrue&)>;
    using FalseAction = std::function<void(const TFalse&)>;
    using IBinOnce<>::OnTrue;

    virtual IBinOnce& OnTrue(TrueAction action) = 0;
    virtual IBinOnce& OnFalse(FalseAction action) = 0;

    // A new promise that completes true with `mapper(value)` when this one completes true, and
    // false with this one's false value when it completes false.
    template <class Mapper>
    std::shared_ptr<IBinOnce<std::invoke_result_t<Mapper&, const TTrue&>, TFalse>> MapTrue(Mapper mapper);
};

template <class TTrue, class TFalse>
class BinOnce final : public Once<BinResultPtr>, public virtual IBinOnce<TTrue, TFalse> {
public:
    using typename IBinOnce<TTrue, TFalse>::TrueAction;
    using typename IBinOnce<TTrue, TFalse>::FalseAction;
    using Action = IOnce<>::Action;
    using Once<BinResultPtr>::OnComplete;

    static constexpr const char* kNullResultMessage = "BinOnce cannot be completed with a null BinResult";

    void CompleteTrue(TTrue value) { Complete(std::make_shared<const BinResult<TTrue>>(true, std::move(value))); }
    void CompleteFalse(TFalse value) { Complete(std::make_shared<const BinResult<TFalse>>(false, std::move(value))); }

    void Complete(BinResultPtr result) override {
        if (!result) throw hm::core::InvalidOperationException(kNullResultMessage);
        Once<BinResultPtr>::Complete(std::move(result));
    }

    bool False() const override { return IsComplete() && !Result()->Status(); }

    IBinOnce<TTrue, TFalse>& OnTrue(TrueAction action) override {
        Subscribe<TTrue>(true, std::move(action));
        return *this;
    }
    IBinOnce<TTrue, TFalse>& OnFalse(FalseAction action) override {
        Subscribe<TFalse>(false, std::move(action));
        return *this;
    }
    IBinOnce<>& OnTrue(Action action) override {
        if (!action) return *this;
        return OnTrue(TrueAction([action = std::move(action)](const TTrue&) { action(); }));
    }

private:
    template <class TValue>
    void Subscribe(bool expectedStatus, std::function<void(const TValue&)> action) {
        if (!action) return;
        OnComplete(ResultAction([expectedStatus, action = std::move(action)](const BinResultPtr& result) {
            if (!result || result->Status() != expectedStatus) return;
            if (const auto* typed = dynamic_cast<const BinResult<TValue>*>(result.get())) action(typed->Value());
        }));
    }
};

template <class TTrue, class TFalse>
template <class Mapper>
std::shared_ptr<IBinOnce<std::invoke_result_t<Mapper&, const TTrue&>, TFalse>> IBinOnce<TTrue, TFalse>::MapTrue(
    Mapper mapper) {
    using TOut = std::invoke_result_t<Mapper&, const TTrue&>;
    auto proxy = std::make_shared<BinOnce<TOut, TFalse>>();
    OnTrue(TrueAction(
        [proxy, mapper = std::move(mapper)](const TTrue& value) mutable { proxy->CompleteTrue(mapper(value)); }));
    OnFalse(FalseAction([proxy](const TFalse& value) { proxy->CompleteFalse(value); }));
    return proxy;
}

}  // namespace Quenmark

#pragma once
// The outcome a `BinOnce` completes with: a status (true for success, false for failure) and,
// in `BinResult<T>`, the value of that outcome.
//
//   BinResultPtr plain = std::make_shared<const BinResult<>>(true);           // no value
//   BinResultPtr typed = std::make_shared<const BinResult<std::string>>(true, "text");
//
// A subscriber of a `BinOnce` gets a value only when the stored result is a `BinResult<T>` of
// the type it expects, so results are held through the untyped base and asked with
// `dynamic_cast`.

#include <memory>
#include <utility>

namespace Quenmark {

template <class TResult = void>
class BinResult;

template <>
class BinResult<void> {
public:
    explicit BinResult(bool status) : status_(status) {}
    virtual ~BinResult() = default;

    bool Status() const { return status_; }

private:
    bool status_;
};

template <class TResult>
class BinResult final : public BinResult<> {
public:
    BinResult(bool status, TResult value) : BinResult<>(status), value_(std::move(value)) {}

    const TResult& Value() const { return value_; }

private:
    TResult value_;
};

using BinResultPtr = std::shared_ptr<const BinResult<>>;

}  // namespace Quenmark

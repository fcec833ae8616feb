#pragma once
// A mutable reactive value.
//
//   Atom<int> gems("Gems", 10);
//   gems.Value();           // tracked: the running computed or reaction depends on gems
//   gems.UntrackedValue();  // plain read
//   gems.SetValue(12);      // dependents recompute; writing the value it holds changes nothing
//   list.MutableValue().push_back(x); list.Invalidate();  // changed in place
//
// `Atom` is a handle: copies share one value. A default-constructed handle is empty and must
// not be read. Main thread only.

#include "platform/reactive/detail/Equality.h"
#include "platform/reactive/detail/ReactiveNode.h"

#include <memory>
#include <string>
#include <utility>

namespace hm::reactive {

namespace detail {
template <class T>
class AtomNode final : public Node {
public:
    AtomNode(std::string debugName, T value) : Node(std::move(debugName)), value_(std::move(value)) {}
    T value_;
};
}  // namespace detail

template <class T>
class Atom {
public:
    Atom() = default;
    explicit Atom(std::string debugName, T value = T())
        : node_(std::make_shared<detail::AtomNode<T>>(std::move(debugName), std::move(value))) {}

    bool IsEmpty() const { return node_ == nullptr; }
    const std::string& DebugName() const { return node_->DebugName(); }

    const T& Value() const {
        if (detail::currentFrame != nullptr) [[unlikely]] node_->ReportRead();
        return node_->value_;
    }
    const T& UntrackedValue() const { return node_->value_; }

    // Stores `value` and invalidates dependents, unless it equals the value held.
    void SetValue(T value) const {
        if (detail::SameValue(node_->value_, value)) return;
        node_->value_ = std::move(value);
        node_->NotifyChanged();
    }

    // For changes made in place through MutableValue(): dependents recompute.
    void Invalidate() const { node_->NotifyChanged(); }
    // Untracked access for in-place changes; call Invalidate() afterwards.
    T& MutableValue() const { return node_->value_; }

    // How many computeds and reactions depend on this atom now.
    size_t ObserverCount() const { return node_->ObserverCount(); }

    friend bool operator==(const Atom& a, const Atom& b) { return a.node_ == b.node_; }

private:
    std::shared_ptr<detail::AtomNode<T>> node_;
};

}  // namespace hm::reactive

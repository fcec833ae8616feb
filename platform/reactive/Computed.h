#pragma once
// A value computed from other reactive values, cached until one of them changes.
//
//   Computed<float> damage(Lifetime(), [this] { return base.Value() * (1 + bonus.Value()); },
//                          "BWK.Hollowmere.ECS.Code.Units.UnitModel::Damage");
//   damage.Value();  // computes on first read; later reads return the cached result
//
// Lazy: the function runs on the first read and again on the first read after a value it read
// changed (its dependencies are whatever the last run read). The result stays cached even while
// nothing observes it; a warm read is a flag test and a load. A recompute whose result equals
// the cached one does not disturb dependents.
//
// Keep-alive: without it, a computed that nothing observes drops its subscriptions at the next
// Recompute() after it turned Dirty (it would recompute on its next read anyway), so unread
// values cost nothing on later writes. With it, the computed stays subscribed for its lifetime.
//
// An optional setter makes the value writable: SetValue(v) does nothing when v equals the
// current value; otherwise it calls the setter and invalidates.
//
// When the lifetime ends, the computed unsubscribes, drops its functions and keeps its last
// value for good. An exception thrown by the function reaches the reader; the computed stays
// Dirty and tries again on the next read. Reading a computed from its own function throws
// InvalidOperationException. `Computed` is a handle: copies share one value. Main thread only.

#include "platform/core/Exceptions.h"
#include "platform/reactive/Lifetime.h"
#include "platform/reactive/detail/Equality.h"
#include "platform/reactive/detail/ReactiveNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace hm::reactive {

namespace detail {
template <class T>
class ComputedNode final : public Node {
public:
    ComputedNode(std::function<T()> compute, std::function<void(const T&)> setter, std::string debugName,
                 bool keepAlive)
        : Node(std::move(debugName)), compute_(std::move(compute)), setter_(std::move(setter)), keepAlive_(keepAlive) {
        state_ = NodeState::Dirty;
    }
    ~ComputedNode() override { registration_.Dispose(); }

    const T& Read() {
        if (currentFrame != nullptr) [[unlikely]] ReportRead();
        if (state_ != NodeState::Clean) [[unlikely]] Actualize();
        return *value_;
    }

    const T& ReadUntracked() {
        if (state_ != NodeState::Clean) Actualize();
        return *value_;
    }

    void Actualize() override {
        if (state_ == NodeState::Check) {
            // A source that recomputes to a new value marks this node Dirty.
            for (size_t i = 0; i < sources_.size() && state_ == NodeState::Check; ++i) sources_[i]->Actualize();
            if (state_ == NodeState::Check) state_ = NodeState::Clean;
        }
        if (state_ == NodeState::Dirty) Recompute();
    }

    void Write(const T& value) {
        if (!setter_) {
            throw hm::core::InvalidOperationException("Computed '" + debugName_ + "' has no setter");
        }
        if (disposed_) return;
        if (SameValue(ReadUntracked(), value)) return;
        setter_(value);
        Invalidate();
    }

    // Dependents learn of a change only if the recompute gives a different value.
    void Invalidate() {
        if (!disposed_) MarkDirty();
    }

    void Dispose() {
        if (disposed_) return;
        disposed_ = true;
        if (!value_) {
            if constexpr (std::is_default_constructible_v<T>) value_.emplace();
        }
        UnlinkSources();
        CancelRelease(this);
        // Without a value to keep, a later read throws instead of returning garbage.
        state_ = value_ ? NodeState::Clean : NodeState::Dirty;
        NotifyChanged();
        compute_ = nullptr;
        setter_ = nullptr;
    }

    void ReleaseIfUnobserved() override {
        if (!keepAlive_ && observers_.empty() && state_ == NodeState::Dirty) UnlinkSources();
    }

    bool disposed_ = false;
    LifetimeRegistration registration_;

protected:
    void OnStale() override {
        PropagateCheck();
        if (!keepAlive_ && observers_.empty() && state_ == NodeState::Dirty) QueueRelease(this);
    }

private:
    void Recompute() {
        if (computing_) {
            throw hm::core::InvalidOperationException("Computed '" + debugName_ + "' reads itself");
        }
        if (disposed_) {
            // Only reachable when the lifetime ended before the first read of a value without
            // a default: there is nothing to return.
            throw hm::core::InvalidOperationException("Computed '" + debugName_ + "' was disposed before its first read");
        }
        computing_ = true;
        std::optional<T> next;
        try {
            Track([&] { next.emplace(compute_()); });
        } catch (...) {
            computing_ = false;
            throw;
        }
        computing_ = false;
        state_ = NodeState::Clean;
        if (value_ && SameValue(*value_, *next)) return;
        value_ = std::move(next);
        for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->MarkDirty();
    }

    std::function<T()> compute_;
    std::function<void(const T&)> setter_;
    std::optional<T> value_;
    bool keepAlive_ = false;
    bool computing_ = false;
};
}  // namespace detail

template <class T>
class Computed {
public:
    Computed() = default;
    Computed(Lifetime lifetime, std::function<T()> compute, std::string debugName = {}, bool keepAlive = false)
        : Computed(std::move(lifetime), std::move(compute), nullptr, std::move(debugName), keepAlive) {}
    Computed(Lifetime lifetime, std::function<T()> compute, std::function<void(const T&)> setter,
             std::string debugName = {}, bool keepAlive = false)
        : node_(std::make_shared<detail::ComputedNode<T>>(std::move(compute), std::move(setter), std::move(debugName),
                                                           keepAlive)) {
        std::weak_ptr<detail::ComputedNode<T>> weak = node_;
        node_->registration_ = lifetime.Register([weak] {
            if (auto node = weak.lock()) node->Dispose();
        });
    }

    bool IsEmpty() const { return node_ == nullptr; }
    const std::string& DebugName() const { return node_->DebugName(); }
    bool IsDisposed() const { return node_->disposed_; }

    // Tracked read.
    const T& Value() const { return node_->Read(); }
    const T& UntrackedValue() const { return node_->ReadUntracked(); }
    // Throws InvalidOperationException when the computed has no setter.
    void SetValue(const T& value) const { node_->Write(value); }
    // For values the function reads that are not reactive: the next read recomputes.
    void Invalidate() const { node_->Invalidate(); }

    size_t ObserverCount() const { return node_->ObserverCount(); }
    size_t SourceCount() const { return node_->SourceCount(); }

    friend bool operator==(const Computed& a, const Computed& b) { return a.node_ == b.node_; }

private:
    std::shared_ptr<detail::ComputedNode<T>> node_;
};

}  // namespace hm::reactive

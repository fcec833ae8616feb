#pragma once
// A global event: payloads raised with `NextFrame` during frame N become the event's batch at
// the end of frame N, are visible in `BatchedChanges` to every system throughout frame N + 1,
// and reach subscribers in one call at the end of frame N + 1. `Publish` adds to the live batch
// at once (delivered at the end of the same frame).
//
// The list a subscriber receives is the event's own batch: valid only during the call. A
// subscriber that throws is logged; the others still run and the batch is emptied as usual.
// Lists are reused and never shrink, so raising allocates nothing once they have grown.

#include <functional>
#include <vector>

#include "foundation/globals/BaseGlobal.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/IGlobalUpdateListener.h"
#include "platform/core/Signal.h"
#include "platform/reactive/Lifetime.h"

namespace Skerrow::Globals {

template <typename TData>
class BaseGlobalEvent : public BaseGlobal, public IGlobalUpdateListener {
public:
    using Handler = std::function<void(const std::vector<TData>&)>;

    // Disposing ends the subscription; a second dispose does nothing. The event must outlive it.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(BaseGlobalEvent* owner, hm::core::SignalToken token) : owner_(owner), token_(token) {}
        void Dispose() {
            if (owner_) owner_->callback_.Unsubscribe(token_);
            owner_ = nullptr;
        }
        bool Active() const { return owner_ != nullptr; }

    private:
        BaseGlobalEvent* owner_ = nullptr;
        hm::core::SignalToken token_ = 0;
    };

    explicit BaseGlobalEvent(std::string name = {}) : BaseGlobal(std::move(name)) {}
    ~BaseGlobalEvent() override { GlobalsUpdater::Forget(this); }

    const std::vector<TData>& BatchedChanges() const { return batchedChanges_; }
    bool IsPublished() const { return isPublished_; }
    const std::vector<TData>& ScheduledChanges() const { return scheduledChanges_; }
    bool IsScheduled() const { return isScheduled_; }

    void Publish(TData data) {
        batchedChanges_.push_back(std::move(data));
        if (!isPublished_ && !isScheduled_) GlobalsUpdater::Register(this);
        isPublished_ = true;
    }

    void NextFrame(TData data) {
        scheduledChanges_.push_back(std::move(data));
        if (!isPublished_ && !isScheduled_) GlobalsUpdater::Register(this);
        isScheduled_ = true;
    }

    Subscription Subscribe(Handler callback) { return Subscription(this, callback_.Subscribe(std::move(callback))); }
    // Ends with the lifetime (screens subscribe this way).
    Subscription Subscribe(const hm::reactive::Lifetime& lifetime, Handler callback) {
        Subscription subscription = Subscribe(std::move(callback));
        lifetime.Register([subscription]() mutable { subscription.Dispose(); });
        return subscription;
    }
    size_t SubscriberCount() const { return callback_.Count(); }

    void OnFrameEnd() override {
        if (isPublished_) {
            if (!callback_.Empty()) callback_.InvokeIsolated("Globals", batchedChanges_);
            isPublished_ = false;
            batchedChanges_.clear();
        }
        if (!isScheduled_) return;
        isPublished_ = true;
        Grow(batchedChanges_.size() + scheduledChanges_.size());
        batchedChanges_.insert(batchedChanges_.end(), scheduledChanges_.begin(), scheduledChanges_.end());
        isScheduled_ = false;
        scheduledChanges_.clear();
        GlobalsUpdater::Register(this);
    }

private:
    // 4 at first, then doubling, then the next power of two that fits.
    void Grow(size_t required) {
        size_t capacity = batchedChanges_.capacity();
        if (capacity >= required) return;
        capacity = capacity == 0 ? 4 : capacity * 2;
        if (capacity < required) {
            capacity = 1;
            while (capacity < required) capacity *= 2;
        }
        batchedChanges_.reserve(capacity);
    }

    std::vector<TData> batchedChanges_;
    std::vector<TData> scheduledChanges_;
    bool isPublished_ = false;
    bool isScheduled_ = false;
    hm::core::Signal<const std::vector<TData>&> callback_;
};

}  // namespace Skerrow::Globals

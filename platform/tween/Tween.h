#pragma once
// A tween: a value driven from a start to an end over a duration with an ease.
//
//   Tween fade = tween::To([&] { return alpha; }, [&](const float& a) { alpha = a; }, 1.0f, 0.3f)
//                    .SetEase(Ease::OutBack).SetDelay(0.25f).OnComplete([&] { Land(); });
//   fade.Kill();      // stops where it is; no callbacks
//   fade.Complete();  // jumps to the end value and runs its callbacks
//
// Tweens made by the functions of Tweens.h play at once on the default runner (TweenRunner.h)
// and take their start value when they begin (after their delay), unless From() gives one.
// A relative tween's end is an offset from that start. Scaled tweens stand still at time scale
// 0; SetUnscaled() moves them by real time. `Tween` is a handle; copies share the tween.
// Main thread only.

#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace hm::tween {

class Sequence;
class TweenRunner;

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Moves by `dt` seconds of this tween's clock; runs the end callbacks when it reaches the end.
    void Advance(float dt);
    // Jumps to the end and runs the callbacks that have not run yet.
    void Complete();
    // Total length: delay plus duration.
    float TotalDuration() const { return delay + Duration(); }
    // Places the tween at `time` seconds after its delay (begins it first if needed).
    virtual void Goto(float time) = 0;
    virtual float Duration() const = 0;

    bool IsActive() const { return !killed && !completed; }

    float delay = 0;         // seconds
    float delayElapsed = 0;  // seconds
    float elapsed = 0;       // seconds since the delay ran out
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool relative = false;
    bool begun = false;
    bool completed = false;
    bool killed = false;
    bool inSequence = false;
    const void* target = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

protected:
    void Finish();
};

template <class V>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<V()> getter, std::function<void(const V&)> setter, V end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)), duration_(duration) {}

    void Goto(float time) override {
        if (!begun) Begin();
        float t = duration_ > 0 ? time / duration_ : 1.0f;
        float e = Evaluate(ease, t);
        setter_(start_ + (end_ - start_) * e);
        if (onUpdate) onUpdate();
    }
    float Duration() const override { return duration_; }

    std::optional<V> from;

private:
    void Begin() {
        begun = true;
        start_ = from ? *from : getter_();
        if (relative) end_ = start_ + end_;
    }

    std::function<V()> getter_;
    std::function<void(const V&)> setter_;
    V start_{};
    V end_;
    float duration_;  // seconds
};

}  // namespace detail

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting (on the tween's own clock).
    Tween& SetDelay(float seconds);
    // Real time instead of scaled time.
    Tween& SetUnscaled(bool unscaled = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The object whose tweens TweenRunner::Kill(target) stops.
    Tween& SetTarget(const void* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with `complete`, jumps to the end first (as Complete()).
    void Kill(bool complete = false);
    void Complete();

    bool IsEmpty() const { return core_ == nullptr; }
    bool IsActive() const { return core_ != nullptr && core_->IsActive(); }
    bool IsComplete() const { return core_ != nullptr && core_->completed; }
    float Duration() const { return core_ ? core_->Duration() : 0.0f; }
    float Elapsed() const { return core_ ? core_->elapsed : 0.0f; }

    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

protected:
    friend class Sequence;
    friend class TweenRunner;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

// A tween of one value type, with a typed start override.
template <class V>
class ValueTweenHandle : public Tween {
public:
    ValueTweenHandle() = default;
    explicit ValueTweenHandle(std::shared_ptr<detail::ValueTween<V>> core) : Tween(core), typed_(std::move(core)) {}

    // Start from `value` instead of the value the getter reads when the tween begins.
    ValueTweenHandle& From(V value) {
        typed_->from = std::move(value);
        return *this;
    }

private:
    std::shared_ptr<detail::ValueTween<V>> typed_;
};

}  // namespace hm::tween

#pragma once
// A value that runs from 0 to 1 (forward) or back to 0 (reverse) over a duration of unscaled
// time, advanced by the UI runtime's update: route transitions, overlays, cross-fades. Because the
// clock is unscaled, animations finish while the game's time scale is 0.
//
// `Value()` and `Status()` are reactive reads. A duration of 0 finishes at once, inside the
// `Forward` / `Reverse` call. Main thread only.

#include <string>

#include "platform/core/Signal.h"
#include "platform/reactive/Atom.h"
#include "platform/ui/core/UiRuntime.h"

namespace hm::ui {

enum class AnimationStatus { Dismissed, Forward, Reverse, Completed };

class AnimationController final : public Ticker {
public:
    AnimationController(UiRuntime& runtime, float duration, float reverseDuration, std::string debugName = {});
    ~AnimationController() override;
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;

    float Value() const { return value_.Value(); }
    float UntrackedValue() const { return value_.UntrackedValue(); }
    AnimationStatus Status() const { return status_.Value(); }
    AnimationStatus UntrackedStatus() const { return status_.UntrackedValue(); }
    bool IsCompleted() const { return Status() == AnimationStatus::Completed; }
    bool IsDismissed() const { return Status() == AnimationStatus::Dismissed; }

    float Duration() const { return duration_; }
    float ReverseDuration() const { return reverseDuration_; }
    // Seconds; negative or NaN counts as 0.
    void SetDurations(float duration, float reverseDuration);

    // Towards 1 over the forward duration (the remaining part of it from the current value).
    void Forward();
    // Towards 0 over the reverse duration.
    void Reverse();
    // Jumps to `value` (clamped to [0, 1]) and stops.
    void SetValue(float value);
    // Stops where it is.
    void Stop();

    core::Signal<AnimationStatus>& StatusChanged() { return statusChanged_; }

    void Tick(float unscaledDeltaTime) override;

private:
    void Run(bool forward);
    void Settle(float value, AnimationStatus status);
    void SetStatus(AnimationStatus status);

    UiRuntime& runtime_;
    float duration_;         // seconds
    float reverseDuration_;  // seconds
    hm::reactive::Atom<float> value_;
    hm::reactive::Atom<AnimationStatus> status_;
    bool ticking_ = false;
    core::Signal<AnimationStatus> statusChanged_;
};

}  // namespace hm::ui

/*
 * Moves a value between 0 and 1 on the runtime's ticks and reports where the run stands. Forward
 * and Reverse register the controller as a ticker, Tick advances the value, and Settle unregisters
 * it at either end. `ticking_` mirrors that registration, so each add is matched by one remove.
 */
#include "platform/ui/navigation/AnimationController.h"

#include <algorithm>
#include <cmath>

namespace hm::ui {
namespace {

float Seconds(float value) { return value > 0 ? value : 0.0f; }  // also turns NaN into 0

}  // namespace

AnimationController::AnimationController(UiRuntime& runtime, float duration, float reverseDuration, std::string debugName)
    : runtime_(runtime),
      duration_(Seconds(duration)),
      reverseDuration_(Seconds(reverseDuration)),
      value_(debugName + "::Value", 0.0f),
      status_(debugName + "::Status", AnimationStatus::Dismissed) {}

AnimationController::~AnimationController() {
    if (ticking_) runtime_.RemoveTicker(this);
}

// A run under way picks these up at its next tick and keeps its value: at 0.5, changing 1 s to 2 s
// leaves 1 s to go.
void AnimationController::SetDurations(float duration, float reverseDuration) {
    duration_ = Seconds(duration);
    reverseDuration_ = Seconds(reverseDuration);
}

void AnimationController::Forward() { Run(true); }

void AnimationController::Reverse() { Run(false); }

void AnimationController::SetValue(float value) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    Settle(value, value >= 1.0f ? AnimationStatus::Completed
                  : value <= 0.0f ? AnimationStatus::Dismissed
                                  : (UntrackedStatus() == AnimationStatus::Reverse ? AnimationStatus::Reverse
                                                                                   : AnimationStatus::Forward));
    // Settle drops the ticker only at 0 or 1, so a value in between must stop it here or the next
    // tick would move on.
    if (value > 0.0f && value < 1.0f && ticking_) {
        runtime_.RemoveTicker(this);
        ticking_ = false;
    }
}

void AnimationController::Stop() {
    if (ticking_) runtime_.RemoveTicker(this);
    ticking_ = false;
}

void AnimationController::Run(bool forward) {
    const float target = forward ? 1.0f : 0.0f;
    const float duration = forward ? duration_ : reverseDuration_;
    if (duration <= 0.0f || value_.UntrackedValue() == target) {
        Settle(target, forward ? AnimationStatus::Completed : AnimationStatus::Dismissed);
        return;
    }
    SetStatus(forward ? AnimationStatus::Forward : AnimationStatus::Reverse);
    if (!ticking_) {
        runtime_.AddTicker(this);
        ticking_ = true;
    }
}

void AnimationController::Tick(float unscaledDeltaTime) {
    const AnimationStatus status = UntrackedStatus();
    const bool forward = status == AnimationStatus::Forward;
    if (!forward && status != AnimationStatus::Reverse) return;
    const float duration = forward ? duration_ : reverseDuration_;
    // A tick of 0.05 s over 0.5 s moves the value by 0.1; a duration set to 0 during the run ends
    // it in this tick.
    const float step = duration > 0 ? unscaledDeltaTime / duration : 1.0f;
    const float next = forward ? value_.UntrackedValue() + step : value_.UntrackedValue() - step;
    if (forward && next >= 1.0f) {
        Settle(1.0f, AnimationStatus::Completed);
    } else if (!forward && next <= 0.0f) {
        Settle(0.0f, AnimationStatus::Dismissed);
    } else {
        value_.SetValue(next);
    }
}

void AnimationController::Settle(float value, AnimationStatus status) {
    // Unregistering comes before the notifications, so a status handler that starts a new run
    // keeps its fresh registration.
    if (ticking_ && (status == AnimationStatus::Completed || status == AnimationStatus::Dismissed)) {
        runtime_.RemoveTicker(this);
        ticking_ = false;
    }
    value_.SetValue(value);
    SetStatus(status);
}

void AnimationController::SetStatus(AnimationStatus status) {
    // Handlers hear changes only; settling again at the same end is silent.
    if (status_.UntrackedValue() == status) return;
    status_.SetValue(status);
    statusChanged_.Invoke(status);
}

}  // namespace hm::ui

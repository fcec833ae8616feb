/*
 * Moves a tween along its clock and ends it once. Advance uses up the delay, then passes the
 * clamped elapsed time to the virtual Goto, and Finish marks the end; Complete takes the same path
 * in one jump. The setters write straight into the shared core and need a non-empty handle, while
 * Kill and Complete accept an empty one.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenRunner.h"

#include <algorithm>

namespace hm::tween {

namespace detail {

void TweenCore::Advance(float dt) {
    if (!IsActive()) return;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // With a delay of 0.25 s, 0.24 s waited and a 0.02 s frame, 0.01 s is left to play.
        dt = delayElapsed - delay;  // the part of this frame after the delay
        delayElapsed = delay;
    }
    elapsed = std::min(elapsed + dt, Duration());
    Goto(elapsed);
    // Goto can run callbacks that kill the tween, and a killed tween must not report completion.
    if (elapsed >= Duration() && !killed) Finish();
}

void TweenCore::Complete() {
    if (!IsActive()) return;
    delayElapsed = delay;
    elapsed = Duration();
    Goto(elapsed);
    if (!killed) Finish();
}

void TweenCore::Finish() {
    if (completed) return;
    // Set before the callback, so calling Complete() from inside it does nothing.
    completed = true;
    if (onComplete) onComplete();
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
    core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    core_->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    core_->target = target;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    core_->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    core_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_) return;
    if (complete) core_->Complete();
    core_->killed = true;
}

void Tween::Complete() {
    if (core_) core_->Complete();
}

}  // namespace hm::tween

/*
 * Subscribes a click listener that disables its button, runs an action and restores the button
 * after a delay. The returned throttle owns both the subscription and the lifetime that the delay
 * watches, so destroying it stops new clicks and cancels a pending wait.
 */
#include "ui/app/navigation/ClickThrottledExtension.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::UI::Code {

ClickThrottle::ClickThrottle(hm::ui::ViewNode& button, hm::core::SignalToken token) : button_(&button), token_(token) {}

// The source is left with a null button and no controller, so its destructor does nothing.
ClickThrottle::ClickThrottle(ClickThrottle&& other) noexcept
    : button_(std::exchange(other.button_, nullptr)),
      token_(std::exchange(other.token_, 0)),
      alive_(std::move(other.alive_)) {}

ClickThrottle& ClickThrottle::operator=(ClickThrottle&& other) noexcept {
    if (this == &other) return *this;
    // Unbinds the listener held so far before its token is overwritten, or it could no longer be
    // unsubscribed.
    Release();
    button_ = std::exchange(other.button_, nullptr);
    token_ = std::exchange(other.token_, 0);
    alive_ = std::move(other.alive_);
    return *this;
}

ClickThrottle::~ClickThrottle() { Release(); }

void ClickThrottle::Release() {
    if (alive_) alive_->Dispose();  // a running wait ends without touching the button
    if (button_) button_->OnClick().Unsubscribe(token_);
    button_ = nullptr;
}

ClickThrottle ClickThrottledExtension::ClickThrottled(hm::ui::ViewNode* button, ActionFactory call, float interval) {
    if (!button) throw hm::core::ArgumentNullException("button");
    if (!call) throw hm::core::ArgumentNullException("call");
    // The listener needs the lifetime, but the throttle that owns it needs the listener's token
    // first. This shared slot breaks the circle: the listener captures it empty, and it is filled
    // once the throttle exists.
    auto alive = std::make_shared<hm::reactive::Lifetime>();
    const hm::core::SignalToken token = button->OnClick().Subscribe([button, call, interval, alive] {
        OnClick(button, call, interval, *alive).Forget();
    });
    ClickThrottle throttle(*button, token);
    *alive = throttle.Lifetime();
    return throttle;
}

// Parameters are taken by value, so the coroutine keeps its own copies even if the action destroys
// the listener that started it.
hm::tasks::Task<> ClickThrottledExtension::OnClick(hm::ui::ViewNode* button, ActionFactory call, float interval,
                                                   hm::reactive::Lifetime alive) {
    const bool wasInteractable = button->Interactable();
    button->SetInteractable(false);
    try {
        const std::function<void()> action = call();
        if (action) action();
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
    // The action may have ended the view, and the throttle with it.
    if (alive.IsDisposed()) co_return;
    // Disposing the throttle during the delay cancels it, and the coroutine then leaves without
    // using the button pointer.
    try {
        co_await hm::tasks::Delay(interval, alive);
    } catch (const hm::core::OperationCanceledException&) {
        co_return;
    }
    button->SetInteractable(wasInteractable);
}

}  // namespace BWK::Hollowmere::UI::Code

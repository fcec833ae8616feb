/*
 * Runs clean-up actions, newest first, when a scope ends. A controller, its Lifetime views and
 * their registrations share one LifetimeState: views append actions to its list, registrations
 * keep a weak pointer and a list position so an action can be taken back, and the controller sets
 * disposed and drains the list. A nested lifetime hangs on its parent through an action that
 * disposes the child.
 */
#include "platform/reactive/Lifetime.h"

#include "platform/core/Log.h"

#include <exception>

namespace hm::reactive {

void LifetimeRegistration::Dispose() {
    if (auto state = state_.lock(); state && !state->disposed) state->actions.erase(entry_);
    state_.reset();
}

bool LifetimeRegistration::IsActive() const {
    auto state = state_.lock();
    return state && !state->disposed;
}

LifetimeRegistration Lifetime::Register(std::function<void()> action) const {
    LifetimeRegistration registration;
    if (!action || state_ == nullptr) return registration;
    if (state_->disposed) {
        action();
        return registration;
    }
    state_->actions.push_back(std::move(action));
    registration.state_ = state_;
    // List iterators survive other insertions and erasures, so this one action can still be erased
    // later.
    registration.entry_ = std::prev(state_->actions.end());
    return registration;
}

LifetimeController Lifetime::CreateNested() const {
    LifetimeController child;
    if (IsDisposed()) {
        child.Dispose();
        return child;
    }
    // Weak, so the parent's action list does not keep a finished child's state alive.
    std::weak_ptr<detail::LifetimeState> weakChild = child.state_;
    child.parentRegistration_ = Register([weakChild] {
        auto state = weakChild.lock();
        if (!state) return;
        // Dispose through a temporary controller that shares the state.
        LifetimeController view;
        view.state_ = std::move(state);
        view.Dispose();
    });
    return child;
}

LifetimeController::LifetimeController() : state_(std::make_shared<detail::LifetimeState>()) {}

LifetimeController::~LifetimeController() { Dispose(); }

LifetimeController::LifetimeController(LifetimeController&& other) noexcept
    : state_(std::move(other.state_)), parentRegistration_(std::move(other.parentRegistration_)) {}

LifetimeController& LifetimeController::operator=(LifetimeController&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        parentRegistration_ = std::move(other.parentRegistration_);
    }
    return *this;
}

void LifetimeController::Dispose() {
    if (state_ == nullptr || state_->disposed) return;
    auto state = state_;  // an action may drop this controller
    // Set before the loop, so an action that registers another has it run at once instead of added
    // to the list being drained.
    state->disposed = true;
    parentRegistration_.Dispose();
    while (!state->actions.empty()) {
        auto action = std::move(state->actions.back());
        state->actions.pop_back();
        try {
            action();
        } catch (const std::exception& error) {
            hm::core::Log::Error("Lifetime", std::string("dispose action failed: ") + error.what());
        }
    }
}

}  // namespace hm::reactive

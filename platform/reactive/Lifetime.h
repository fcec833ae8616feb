#pragma once
// Lifetimes: when something ends, everything registered on it is disposed, newest first.
//
// A `Lifetime` is a cheap, copyable view; a `LifetimeController` owns one and ends it by
// `Dispose()` (or its destructor). `Lifetime::Eternal()` never ends and keeps no registrations,
// so registering on it costs nothing. Nested lifetimes end with their parent or on their own.
// Registering on a lifetime that has already ended runs the action at once.
// Main thread only.

#include <functional>
#include <list>
#include <memory>

namespace hm::reactive {

class LifetimeController;

namespace detail {
struct LifetimeState {
    bool disposed = false;
    std::list<std::function<void()>> actions;  // in registration order
};
}  // namespace detail

// A registration that can be taken back before its lifetime ends. Dropping it does not
// unregister (registrations usually live as long as their lifetime); call `Dispose()` for that.
class LifetimeRegistration {
public:
    LifetimeRegistration() = default;
    // Removes the action without running it; no effect once the lifetime has ended.
    void Dispose();
    bool IsActive() const;

private:
    friend class Lifetime;
    std::weak_ptr<detail::LifetimeState> state_;
    std::list<std::function<void()>>::iterator entry_{};
};

class Lifetime {
public:
    // The eternal lifetime.
    Lifetime() = default;
    static Lifetime Eternal() { return Lifetime(); }

    bool IsEternal() const { return state_ == nullptr; }
    bool IsDisposed() const { return state_ != nullptr && state_->disposed; }

    // Runs `action` when the lifetime ends (at once if it already has). Actions run in reverse
    // registration order. On the eternal lifetime nothing is stored.
    LifetimeRegistration Register(std::function<void()> action) const;

    // A controller whose lifetime also ends when this one ends.
    LifetimeController CreateNested() const;

    friend bool operator==(const Lifetime& a, const Lifetime& b) { return a.state_ == b.state_; }

private:
    friend class LifetimeController;
    explicit Lifetime(std::shared_ptr<detail::LifetimeState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::LifetimeState> state_;
};

// Owns a lifetime and ends it. Move-only; destroying a controller disposes it.
class LifetimeController {
public:
    LifetimeController();
    ~LifetimeController();
    LifetimeController(LifetimeController&& other) noexcept;
    LifetimeController& operator=(LifetimeController&& other) noexcept;
    LifetimeController(const LifetimeController&) = delete;
    LifetimeController& operator=(const LifetimeController&) = delete;

    hm::reactive::Lifetime Lifetime() const { return hm::reactive::Lifetime(state_); }
    bool IsDisposed() const { return state_ == nullptr || state_->disposed; }

    // Ends the lifetime: runs every registered action, newest first. An action that throws is
    // logged and the others still run. A second call does nothing.
    void Dispose();

private:
    friend class hm::reactive::Lifetime;
    std::shared_ptr<detail::LifetimeState> state_;
    LifetimeRegistration parentRegistration_;
};

// Something that owns a lifetime (models, widget states).
class ILifetimeScope {
public:
    virtual ~ILifetimeScope() = default;
    virtual hm::reactive::Lifetime Lifetime() const = 0;
};

}  // namespace hm::reactive

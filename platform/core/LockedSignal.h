#pragma once
// A `Signal` that other threads may subscribe to and raise: every call takes one recursive lock,
// so a handler may subscribe or unsubscribe (and even raise again) while another thread waits
// until the raise is over. Handlers run in subscription order, on the raising thread.
//
//   LockedSignal<const std::string&> shown;
//   SignalToken token = shown.Subscribe([](const std::string& placement) { ... });
//   shown.RaiseIsolated("Advertisement", "main_menu");   // a throwing handler is logged
//
// Handlers must not wait for another thread that subscribes to the same signal.

#include <mutex>
#include <string>

#include "platform/core/Signal.h"

namespace hm::core {

template <typename... Args>
class LockedSignal {
public:
    using Handler = typename Signal<Args...>::Handler;

    SignalToken Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        return signal_.Subscribe(std::move(handler));
    }
    bool Unsubscribe(SignalToken token) {
        std::lock_guard lock(mutex_);
        return signal_.Unsubscribe(token);
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return signal_.Count();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        signal_.Clear();
    }

    // Logs each handler that throws under `tag` and goes on; returns how many threw.
    int RaiseIsolated(const std::string& tag, Args... args) {
        std::lock_guard lock(mutex_);
        return signal_.InvokeIsolated(tag, args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    Signal<Args...> signal_;
};

}  // namespace hm::core

#pragma once
// One event of the advertising facade: handlers run in subscription order.
//
// Subscribing and unsubscribing are safe from any thread (a system on a worker may hang on an
// advert event); raising happens on the main thread. A raise that meets a throwing handler logs
// it and still runs the handlers after it, and reports how many failed.

#include <mutex>
#include <string>

#include "platform/core/Signal.h"

namespace Brindlewick::Modules::Advertising {

template <typename... Args>
class AdvertEvent {
public:
    using Handler = typename hm::core::Signal<Args...>::Handler;

    hm::core::SignalToken Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        return signal_.Subscribe(std::move(handler));
    }
    bool Unsubscribe(hm::core::SignalToken token) {
        std::lock_guard lock(mutex_);
        return signal_.Unsubscribe(token);
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return signal_.Count();
    }

    // Returns how many handlers threw. The lock is recursive, so a handler may subscribe or
    // unsubscribe; another thread waits until the raise is over.
    int RaiseIsolated(const std::string& tag, Args... args) {
        std::lock_guard lock(mutex_);
        return signal_.InvokeIsolated(tag, args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    hm::core::Signal<Args...> signal_;
};

}  // namespace Brindlewick::Modules::Advertising

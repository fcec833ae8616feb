#pragma once
// A list of callbacks with subscription tokens: the C++ form of an event field.
//
// Handlers run in subscription order. Subscribing or unsubscribing from inside a handler is
// safe: a handler removed during a call is not run later in that call, one added during a call
// runs from the next call on. `Invoke` lets a handler's exception through (after which the
// remaining handlers of that call do not run); `InvokeIsolated` logs each failure with the given
// tag and goes on with the next handler. A handler may destroy the signal itself (a button whose
// click closes its view): the call stops after that handler.
//
// `Connect` is `Subscribe` held as an object (Connection.h): the handler stays subscribed while
// the connection lives, and a connection that outlives its signal does nothing. A copy of the
// signal takes the handlers but not the connections, which still end their handler on the original.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Log.h"

namespace hm::core {

using SignalToken = std::uint64_t;

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // A copy takes the handlers, never the calls running on the original.
    Signal(const Signal& other) : handlers_(other.handlers_), lastToken_(other.lastToken_), removed_(other.removed_) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            handlers_ = other.handlers_;
            lastToken_ = other.lastToken_;
            removed_ = other.removed_;
            Compact();
        }
        return *this;
    }
    ~Signal() {
        if (self_) *self_ = nullptr;
        if (calls_ == nullptr) return;
        // Destroyed by a handler: the running calls must not touch this object again, and the
        // running handlers must outlive their own calls. swap keeps every entry where it is.
        Call* outermost = calls_;
        for (Call* call = calls_; call != nullptr; call = call->outer) {
            call->destroyed = true;
            outermost = call;
        }
        outermost->orphans = std::make_unique<std::deque<Entry>>();
        outermost->orphans->swap(handlers_);
    }

    SignalToken Subscribe(Handler handler) {
        const SignalToken token = ++lastToken_;
        handlers_.push_back({token, std::move(handler), true});
        return token;
    }

    [[nodiscard]] Connection Connect(Handler handler) {
        const SignalToken token = Subscribe(std::move(handler));
        if (!self_) self_ = std::make_shared<Signal*>(this);
        return Connection([self = self_, token] {
            if (*self != nullptr) (*self)->Unsubscribe(token);
        });
    }

    // False when the token was not (or no longer) subscribed.
    bool Unsubscribe(SignalToken token) {
        for (auto& entry : handlers_) {
            if (entry.token == token && entry.alive) {
                entry.alive = false;
                ++removed_;
                Compact();
                return true;
            }
        }
        return false;
    }

    bool Empty() const { return handlers_.size() == removed_; }
    size_t Count() const { return handlers_.size() - removed_; }
    void Clear() {
        for (auto& entry : handlers_) entry.alive = false;
        removed_ = handlers_.size();
        Compact();
    }

    void Invoke(Args... args) {
        Run([&](Handler& handler) { handler(args...); }, nullptr);
    }

    // Returns how many handlers failed.
    int InvokeIsolated(const std::string& tag, Args... args) {
        int failures = 0;
        Run([&](Handler& handler) { handler(args...); }, [&](const std::exception& e) {
            ++failures;
            Log::Error(tag, e.what());
        });
        return failures;
    }

private:
    // A removed entry keeps its handler until no call is running: it may be the one executing.
    struct Entry {
        SignalToken token;
        Handler handler;
        bool alive;
    };

    // One running Invoke; calls nest when a handler invokes the same signal. It lives on the
    // stack of every call, so it holds nothing that allocates unless the signal is destroyed
    // (an empty std::deque allocates).
    struct Call {
        Call* outer;
        bool destroyed = false;
        std::unique_ptr<std::deque<Entry>> orphans;  // the entries of a signal destroyed meanwhile
    };

    template <typename Invoker, typename OnError>
    void Run(Invoker&& invoke, OnError&& onError) {
        Call call{calls_, false, {}};
        calls_ = &call;
        struct Exit {
            Signal* self;
            Call& call;
            ~Exit() {
                if (call.destroyed) return;
                self->calls_ = call.outer;
                self->Compact();
            }
        } exit{this, call};
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            // A deque: handlers added meanwhile never move the one running.
            Entry& entry = handlers_[i];
            if (!entry.alive) continue;
            Handler& handler = entry.handler;
            if constexpr (std::is_same_v<std::decay_t<OnError>, std::nullptr_t>) {
                invoke(handler);
            } else {
                try {
                    invoke(handler);
                } catch (const std::exception& e) {
                    onError(e);
                }
            }
            if (call.destroyed) return;
        }
    }

    void Compact() {
        if (calls_ != nullptr || removed_ == 0) return;
        std::erase_if(handlers_, [](const Entry& e) { return !e.alive; });
        removed_ = 0;
    }

    std::deque<Entry> handlers_;
    SignalToken lastToken_ = 0;
    size_t removed_ = 0;
    Call* calls_ = nullptr;  // the innermost running call
    // Where connections find this signal; made at the first Connect, null once it is gone.
    std::shared_ptr<Signal*> self_;
};

}  // namespace hm::core

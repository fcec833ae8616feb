#pragma once
// Engine callbacks: a `Signal<Args...>` calls its subscribers in subscription order; each
// `Connect` returns a `Connection` token that unsubscribes when reset or destroyed.
//
// - A subscriber may connect or disconnect others (and itself) while the signal is emitted:
//   new subscribers are called from the next emit on, removed ones are not called again.
// - An exception thrown by a subscriber is logged and the remaining subscribers still run,
//   as engine callbacks do. The signal must outlive no token's use: tokens hold a weak link.
// Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace hm::engine {

// A subscription; move-only. Disconnects on destruction unless `Release`d.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Unsubscribes now; later calls do nothing.
    void Reset() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    // Keeps the subscription for the signal's whole life.
    void Release() { disconnect_ = nullptr; }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(Slot slot) {
        auto box = std::make_shared<Box>(Box{std::move(slot), true});
        state_->boxes.push_back(box);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Box> weakBox = box;
        return Connection([weakState, weakBox] {
            auto b = weakBox.lock();
            if (!b) return;
            b->live = false;
            if (auto s = weakState.lock()) {
                if (s->emitting == 0)
                    std::erase_if(s->boxes, [](const auto& x) { return !x->live; });
            }
        });
    }

    void Emit(Args... args) {
        // The copy keeps every slot alive while it runs, even one that disconnects itself.
        const std::vector<std::shared_ptr<Box>> snapshot = state_->boxes;
        ++state_->emitting;
        for (const auto& box : snapshot) {
            if (!box->live) continue;
            try {
                box->slot(args...);
            } catch (const std::exception& error) {
                core::Log::Exception(error);
            }
        }
        if (--state_->emitting == 0) std::erase_if(state_->boxes, [](const auto& x) { return !x->live; });
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& b : state_->boxes) n += b->live ? 1 : 0;
        return n;
    }

private:
    struct Box {
        Slot slot;
        bool live = true;
    };
    struct State {
        std::vector<std::shared_ptr<Box>> boxes;
        int emitting = 0;
    };

    std::shared_ptr<State> state_;
};

}  // namespace hm::engine

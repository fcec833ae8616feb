#pragma once
// A subscription held as an object: it ends when the connection is reset or destroyed.
//
//   hm::core::Connection quit = application.Quitting.Connect([] { Save(); });   // Signal::Connect
//   hm::core::Connection hook = loop.AddHook(FramePhase::Update, 0, "tasks", [] { ... });
//
// Move-only. Whoever makes one gives the action that ends the subscription; it runs once, at the
// first `Reset` or at destruction, never after `Release`. Main thread only.

#include <functional>
#include <utility>

namespace hm::core {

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
        if (auto disconnect = std::exchange(disconnect_, nullptr)) disconnect();
    }
    // Keeps the subscription for the source's whole life.
    void Release() { disconnect_ = nullptr; }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

}  // namespace hm::core

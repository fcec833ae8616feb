#pragma once
// A small callback list: listeners are called in the order they were added. `Add` returns a
// connection id for `Remove`; a listener removed or added while the signal fires takes effect from
// the next `Fire`. Exceptions thrown by a listener pass to the caller of `Fire`.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hm::ui {

struct SignalConnection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    SignalConnection Add(Listener listener) {
        const uint64_t id = ++lastId_;
        listeners_.emplace_back(id, std::move(listener));
        return SignalConnection{id};
    }
    bool Remove(SignalConnection connection) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == connection.id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    size_t Count() const { return listeners_.size(); }

    void Fire(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t lastId_ = 0;
};

}  // namespace hm::ui

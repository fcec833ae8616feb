#pragma once
// A first-in-first-out queue that any thread may fill and any thread may empty.

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace Quenmark {

template <class T>
class SafeConcurrentQueue {
public:
    void Enqueue(T item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
    }
    // The oldest item, taken out; none when the queue is empty.
    std::optional<T> TryDequeue() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        return item;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }
    bool IsEmpty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace Quenmark

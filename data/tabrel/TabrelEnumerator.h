#pragma once
// A lazy, single-pass sequence: each step computes the next element on demand. Ask the producer
// for a new enumerator to start again from the beginning; an enumerator cannot be reset.
//
//   for (const std::string& key : table.EnumerateKeys()) ...
//
// The source the producer reads (a table's rows, its variant list) must outlive the enumerator
// and must not change while it runs.

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace Skerrow::TabrelEditorV2 {

template <typename T>
class TabrelEnumerator {
public:
    // Writes the next element and returns true, or returns false at the end.
    using Step = std::function<bool(T&)>;

    explicit TabrelEnumerator(Step step) : step_(std::move(step)) {}

    bool MoveNext() {
        if (finished_) return false;
        T next{};
        if (!step_(next)) {
            finished_ = true;
            current_.reset();
            return false;
        }
        current_ = std::move(next);
        return true;
    }
    // Valid after MoveNext returned true.
    const T& Current() const { return *current_; }

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(TabrelEnumerator* owner) : owner_(owner) { Advance(); }
        const T& operator*() const { return owner_->Current(); }
        const T* operator->() const { return &owner_->Current(); }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(std::default_sentinel_t) const { return owner_ == nullptr; }

    private:
        void Advance() {
            if (owner_ && !owner_->MoveNext()) owner_ = nullptr;
        }
        TabrelEnumerator* owner_ = nullptr;
    };

    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() { return {}; }

private:
    Step step_;
    std::optional<T> current_;
    bool finished_ = false;
};

}  // namespace Skerrow::TabrelEditorV2

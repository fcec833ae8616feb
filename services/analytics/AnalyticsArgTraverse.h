#pragma once
// Walks an argument tree depth first, parents before their children, mapping each argument.
//
//   for (const std::string& key : AnalyticsArgTraverse::Linear<std::string>(args, KeyOf)) ...
//
// The sequence is lazy: nothing runs until it is iterated, every iteration walks the tree afresh
// and calls the mapper once per argument. For [A(B, C(D)), E] it yields A, B, C, D, E. Nesting is
// not marked; read `InnerArgs` where it matters. The sequence keeps the arguments it walks alive.

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsArg.h"

namespace Brindlewick::Modules::Analytics {

class AnalyticsArgTraverse {
public:
    template <typename TDest>
    using AnalyticsArgMapper = std::function<TDest(const AnalyticsArg&)>;

    template <typename TDest>
    class Sequence {
    public:
        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = TDest;
            using difference_type = std::ptrdiff_t;
            using pointer = const TDest*;
            using reference = const TDest&;

            Iterator() = default;
            Iterator(const std::vector<AnalyticsArg>* roots, const AnalyticsArgMapper<TDest>* mapper)
                : mapper_(mapper) {
                if (roots && !roots->empty()) stack_.push_back({roots, 0});
                Settle();
            }
            const TDest& operator*() const { return *current_; }
            const TDest* operator->() const { return &*current_; }
            Iterator& operator++() {
                Advance();
                Settle();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(const Iterator& other) const { return stack_.empty() && other.stack_.empty(); }

        private:
            struct Frame {
                const std::vector<AnalyticsArg>* list;
                size_t index;
            };
            // Maps the argument on top of the stack, if any.
            void Settle() {
                current_.reset();
                if (stack_.empty()) return;
                const Frame& top = stack_.back();
                current_.emplace((*mapper_)((*top.list)[top.index]));
            }
            // Pre-order step: into the children, else to the next sibling up the stack.
            void Advance() {
                const Frame top = stack_.back();
                const auto& children = (*top.list)[top.index].InnerArgs();
                if (children && !children->empty()) {
                    stack_.push_back({children.get(), 0});
                    return;
                }
                while (!stack_.empty()) {
                    Frame& frame = stack_.back();
                    if (++frame.index < frame.list->size()) return;
                    stack_.pop_back();
                }
            }

            std::vector<Frame> stack_;
            const AnalyticsArgMapper<TDest>* mapper_ = nullptr;
            std::optional<TDest> current_;
        };

        Sequence(AnalyticsArgArray roots, AnalyticsArgMapper<TDest> mapper)
            : roots_(std::move(roots)), mapper_(std::move(mapper)) {}
        Iterator begin() const { return Iterator(roots_.get(), &mapper_); }
        Iterator end() const { return Iterator(); }

    private:
        AnalyticsArgArray roots_;
        AnalyticsArgMapper<TDest> mapper_;
    };

    // `arg` itself, then everything below it.
    template <typename TDest>
    static Sequence<TDest> Linear(const AnalyticsArg& arg, AnalyticsArgMapper<TDest> mapper) {
        return Sequence<TDest>(MakeArgs({arg}), std::move(mapper));
    }
    // Each element of an array or child list with everything below it; nothing for a null one.
    template <typename TDest>
    static Sequence<TDest> Linear(AnalyticsArgArray args, AnalyticsArgMapper<TDest> mapper) {
        return Sequence<TDest>(std::move(args), std::move(mapper));
    }
};

}  // namespace Brindlewick::Modules::Analytics

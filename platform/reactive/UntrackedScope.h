#pragma once
// Reads inside an untracked scope create no dependency of the surrounding computation.
//
//   { UntrackedScope untracked; total = price.Value() * count.Value(); }
//   auto v = Untracked([&] { return price.Value(); });

#include "platform/reactive/detail/ReactiveNode.h"

#include <utility>

namespace hm::reactive {

class UntrackedScope {
public:
    UntrackedScope() : saved_(detail::currentFrame) { detail::currentFrame = nullptr; }
    ~UntrackedScope() { detail::currentFrame = saved_; }
    UntrackedScope(const UntrackedScope&) = delete;
    UntrackedScope& operator=(const UntrackedScope&) = delete;

private:
    detail::TrackingFrame* saved_;
};

template <class F>
decltype(auto) Untracked(F&& body) {
    UntrackedScope scope;
    return std::forward<F>(body)();
}

}  // namespace hm::reactive

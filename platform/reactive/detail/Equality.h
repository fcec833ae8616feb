#pragma once

#include <concepts>

namespace hm::reactive::detail {

// Values without == always count as changed.
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

}  // namespace hm::reactive::detail

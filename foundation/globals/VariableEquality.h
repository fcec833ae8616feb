#pragma once
// When a write to a variable counts as a change: exact for integers and booleans, numeric for
// floats with NaN equal to itself, ordinal for strings, the type's own == otherwise (tolerant for
// big numbers, ticks for date-times, contents for lists: a C++ list is a value, so setting an
// equal list is no change; `ModifyValue` publishes in-place edits).

#include <cmath>
#include <concepts>

namespace Skerrow::Globals {

template <typename T>
struct VariableEquality {
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::floating_point<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }
};

}  // namespace Skerrow::Globals

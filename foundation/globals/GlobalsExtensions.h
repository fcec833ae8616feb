#pragma once
// Setters that write only when the value differs by the type's rule: exact for booleans and
// integers, tolerant for floats (relative 1e-6, at least 8 x the smallest float) and big numbers,
// ticks for date-times.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/InlineVariable.h"
#include "foundation/globals/SavedVariables.h"

namespace Skerrow {

inline bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

template <typename T>
struct SetIfChangedRule {
    static bool Same(const T& a, const T& b) { return a == b; }
};
template <>
struct SetIfChangedRule<float> {
    static bool Same(float a, float b) { return ApproximatelyEqual(a, b); }
};

// Works for global, saved and inline variables alike.
template <typename TVariable, typename TValue>
void SetIfChanged(TVariable& variable, const TValue& value) {
    using T = std::decay_t<decltype(variable.Value())>;
    if (SetIfChangedRule<T>::Same(variable.Value(), static_cast<T>(value))) return;
    variable.SetValue(static_cast<T>(value));
}

}  // namespace Skerrow

namespace Skerrow::Globals {
using Skerrow::SetIfChanged;
}  // namespace Skerrow::Globals

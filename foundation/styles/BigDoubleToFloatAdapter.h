#pragma once
// Hands a big-number view variable to bindings that want a float (fill bars, sliders): the
// value converted without a range check (BigDouble::ToFloatUnsafe: too large gives infinity).

#include "foundation/styles/ViewVariableBigDouble.h"

class BigDoubleToFloatAdapter {
public:
    const ViewVariableBigDouble* source = nullptr;  // not owned

    // 0 without a source.
    float Adapt() const { return source ? source->Value().ToFloatUnsafe() : 0.0f; }
};

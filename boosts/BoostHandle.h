#pragma once
// One registered boost: the row it modifies and its current amount.
//
// A handle is a plain heap object shared by its marker's registry and by whoever registered it;
// the registry tells handles apart by identity, not by value. `index` is the target row's index
// in its table model (0-based, table order; which table depends on the marker) and never changes.
// `boost` is a computed reactive amount with the eternal lifetime: reading it inside a computed
// value makes that value follow the amount.

#include <cstdint>
#include <utility>

#include "foundation/numeric/BigDouble.h"
#include "platform/reactive/Computed.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

template <class TValue>
struct BoostHandle {
    using Value = TValue;

    BoostHandle(std::int32_t index, hm::reactive::Computed<TValue> boost) : index(index), boost(std::move(boost)) {}

    const std::int32_t index;
    const hm::reactive::Computed<TValue> boost;
};

using FloatBoostHandle = BoostHandle<float>;
using BigDoubleBoostHandle = BoostHandle<Skerrow::Numeric::BigDouble>;

}  // namespace BWK::Hollowmere::ECS::Code::Boosts

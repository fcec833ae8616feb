#pragma once
// The boost steps of model getters, as expressions: the base value with the boosts of one row
// index applied (tracked reads: call them inside a computed getter).
//
//   Additive<UnitDamageAdditiveBoostMarker>(Index(), def_.baseDamage)
//   AdditiveThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(Index(), def_.baseDamage)

#include <cstdint>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"

namespace BWK::Hollowmere::ECS::Code::Models {

template <class TAdditive>
float Additive(std::int32_t index, float value) {
    Boosts::FloatBoost::ApplyAdditive<TAdditive>(index, value);
    return value;
}

template <class TAdditive, class TPercent>
float AdditiveThenPercent(std::int32_t index, float value) {
    Boosts::FloatBoost::ApplyAdditive<TAdditive>(index, value);
    Boosts::FloatBoost::ApplyMultiplicativePercent<TPercent>(index, value);
    return value;
}

template <class TAdditive>
Skerrow::Numeric::BigDouble BigAdditive(std::int32_t index, Skerrow::Numeric::BigDouble value) {
    Boosts::BigDoubleBoost::ApplyAdditive<TAdditive>(index, value);
    return value;
}

}  // namespace BWK::Hollowmere::ECS::Code::Models

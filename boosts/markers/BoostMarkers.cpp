#include "boosts/markers/BoostMarkers.h"

#include "boosts/BoostRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

void ResetBoostRegistriesForTests() {
    ForEachBoostMarker([]<class TBoostMarker>() {
        if constexpr (RegisteredFloatBoostMarker<TBoostMarker>) {
            BoostRegistry<FloatBoostHandle, TBoostMarker>::ResetForTests();
        } else if constexpr (RegisteredBigDoubleBoostMarker<TBoostMarker>) {
            BoostRegistry<BigDoubleBoostHandle, TBoostMarker>::ResetForTests();
        }
    });
}

}  // namespace BWK::Hollowmere::ECS::Code::Boosts

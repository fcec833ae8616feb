/*
 * Visits the marker catalogue and picks the float or big-number registry of each marker at compile
 * time, to empty it or to add its size to a total. A marker without a registry matches neither
 * branch and is passed over.
 */
#include "boosts/markers/BoostMarkers.h"

#include "boosts/BoostRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

void ResetBoostRegistriesForTests() {
    ForEachBoostMarker([]<class TBoostMarker>() {
        // The choice has to be `if constexpr`: the branch not taken is discarded, and for a marker
        // without a registry it would not compile.
        if constexpr (RegisteredFloatBoostMarker<TBoostMarker>) {
            BoostRegistry<FloatBoostHandle, TBoostMarker>::ResetForTests();
        } else if constexpr (RegisteredBigDoubleBoostMarker<TBoostMarker>) {
            BoostRegistry<BigDoubleBoostHandle, TBoostMarker>::ResetForTests();
        }
    });
}

std::size_t RegisteredBoostCount() {
    std::size_t count = 0;
    ForEachBoostMarker([&count]<class TBoostMarker>() {
        if constexpr (RegisteredFloatBoostMarker<TBoostMarker>) {
            count += BoostRegistry<FloatBoostHandle, TBoostMarker>::BoostsAtom().UntrackedValue().size();
        } else if constexpr (RegisteredBigDoubleBoostMarker<TBoostMarker>) {
            count += BoostRegistry<BigDoubleBoostHandle, TBoostMarker>::BoostsAtom().UntrackedValue().size();
        }
    });
    return count;
}

}  // namespace BWK::Hollowmere::ECS::Code::Boosts

/*
 * Gives the boost tests their own markers and one call that empties the static registries behind
 * them.
 */
#pragma once
// Markers of the boost tests' own: each has a registry that no game code touches.

#include "boosts/BoostRegistry.h"
#include "boosts/IBoostMarker.h"

namespace BWK::Hollowmere::ECS::Code::Boosts::Testing {

struct AdditiveMarker : IFloatBoostMarker {};
struct PercentMarker : IFloatBoostMarker {};
struct OtherFloatMarker : IFloatBoostMarker {};
struct BigAdditiveMarker : IBigDoubleBoostMarker {};
struct BigPercentMarker : IBigDoubleBoostMarker {};
struct GateMarker : IBoolBoostMarker {};
struct OtherGateMarker : IBoolBoostMarker {};

// A new float or BigDouble marker needs its own line here, or its boosts leak into the next test.
// The gate markers have none because their gates live in a test's own world.
inline void ResetTestRegistries() {
    BoostRegistry<FloatBoostHandle, AdditiveMarker>::ResetForTests();
    BoostRegistry<FloatBoostHandle, PercentMarker>::ResetForTests();
    BoostRegistry<FloatBoostHandle, OtherFloatMarker>::ResetForTests();
    BoostRegistry<BigDoubleBoostHandle, BigAdditiveMarker>::ResetForTests();
    BoostRegistry<BigDoubleBoostHandle, BigPercentMarker>::ResetForTests();
}

}  // namespace BWK::Hollowmere::ECS::Code::Boosts::Testing

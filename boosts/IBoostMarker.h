#pragma once
// The three kinds of boost marker. A marker is an empty tag type that names one boostable
// parameter; it derives from exactly one of these interfaces, which carry no members and only
// classify the tag:
//
//   struct UnitDamageAdditiveBoostMarker : IFloatBoostMarker {};
//
// Float and big-number markers select a registry (BoostRegistry.h); the boolean marker is put on
// gate entities (BoolBoost.h). The game's markers are listed in markers/BoostMarkerList.h; tests
// may declare markers of their own, which get registries of their own.

#include <concepts>

namespace BWK::Hollowmere::ECS::Code::Boosts {

struct IFloatBoostMarker {};
struct IBigDoubleBoostMarker {};
struct IBoolBoostMarker {};

// False for a marker that nothing writes or reads: it has no registry, and naming it in a float
// or big-number operation does not compile. The catalogue sets it per marker.
template <class TBoostMarker>
inline constexpr bool kHasBoostRegistry = true;

template <class T>
concept AnyBoostMarker = std::derived_from<T, IFloatBoostMarker> || std::derived_from<T, IBigDoubleBoostMarker> ||
    std::derived_from<T, IBoolBoostMarker>;

// Exactly one kind: the kinds never mix.
template <class T>
concept FloatBoostMarker = std::derived_from<T, IFloatBoostMarker> && !std::derived_from<T, IBigDoubleBoostMarker> &&
                           !std::derived_from<T, IBoolBoostMarker>;
template <class T>
concept BigDoubleBoostMarker =
    std::derived_from<T, IBigDoubleBoostMarker> && !std::derived_from<T, IFloatBoostMarker> &&
    !std::derived_from<T, IBoolBoostMarker>;
template <class T>
concept BoolBoostMarker = std::derived_from<T, IBoolBoostMarker> && !std::derived_from<T, IFloatBoostMarker> &&
                          !std::derived_from<T, IBigDoubleBoostMarker>;

// A float or big-number marker that has a registry.
template <class T>
concept RegisteredFloatBoostMarker = FloatBoostMarker<T> && kHasBoostRegistry<T>;
template <class T>
concept RegisteredBigDoubleBoostMarker = BigDoubleBoostMarker<T> && kHasBoostRegistry<T>;

}  // namespace BWK::Hollowmere::ECS::Code::Boosts

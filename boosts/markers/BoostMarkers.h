#pragma once
// Every boost marker of the game, from the one list in BoostMarkerList.h:
// - the tag types, e.g. BWK::Hollowmere::ECS::Code::Units::Components::UnitDamageAdditiveBoostMarker;
// - `BoostMarkerId` (one enumerator per marker, in catalogue order) and `kBoostMarkers`, the info
//   table in the same order;
// - `BoostMarkerTraits<T>::id` and `InfoOf<T>()` for a marker type;
// - `ForEachBoostMarker(visitor)`, calling `visitor.template operator()<T>()` for each type;
// - `ResetBoostRegistriesForTests()`, which empties the registry of every catalogue marker, and
//   `RegisteredBoostCount()`, the handles of every catalogue registry together.
// A marker that nothing reads (rule None) has no registry: float and big-number operations on it
// do not compile.

#include <array>
#include <cstddef>
#include <cstdint>

#include "boosts/IBoostMarker.h"
#include "boosts/markers/BoostMarkerInfo.h"
#include "boosts/markers/BoostMarkerList.h"

#define HM_BOOST_MARKER_TYPE(feature, name) ::BWK::Hollowmere::ECS::Code::feature::Components::name

// ---- The tag types ----
#define HM_DECLARE_BOOST_MARKER(feature, name, kind, rows, rule, reader, writers)  \
    namespace BWK::Hollowmere::ECS::Code::feature::Components {                    \
    struct name : ::BWK::Hollowmere::ECS::Code::Boosts::I##kind##BoostMarker {};   \
    }                                                                              \
    namespace BWK::Hollowmere::ECS::Code::Boosts {                                 \
    template <>                                                                    \
    inline constexpr bool kHasBoostRegistry<HM_BOOST_MARKER_TYPE(feature, name)> = \
        BoostReadRule::rule != BoostReadRule::None;                                \
    }
HM_BOOST_MARKERS(HM_DECLARE_BOOST_MARKER)
#undef HM_DECLARE_BOOST_MARKER

namespace BWK::Hollowmere::ECS::Code::Boosts {

#define HM_BOOST_MARKER_ENUMERATOR(feature, name, ...) name,
enum class BoostMarkerId : std::uint8_t { HM_BOOST_MARKERS(HM_BOOST_MARKER_ENUMERATOR) };
#undef HM_BOOST_MARKER_ENUMERATOR

#define HM_BOOST_MARKER_INFO(feature, name, kind, rows, rule, reader, writers) \
    BoostMarkerInfo{#name, BoostKind::kind, BoostRows::rows, BoostReadRule::rule, reader, writers},
inline constexpr auto kBoostMarkers = std::to_array<BoostMarkerInfo>({HM_BOOST_MARKERS(HM_BOOST_MARKER_INFO)});
#undef HM_BOOST_MARKER_INFO

inline constexpr std::size_t kBoostMarkerCount = kBoostMarkers.size();

// Defined for catalogue markers only.
template <class TBoostMarker>
struct BoostMarkerTraits;

#define HM_BOOST_MARKER_TRAITS(feature, name, ...)                  \
    template <>                                                     \
    struct BoostMarkerTraits<HM_BOOST_MARKER_TYPE(feature, name)> { \
        static constexpr BoostMarkerId id = BoostMarkerId::name;    \
    };
HM_BOOST_MARKERS(HM_BOOST_MARKER_TRAITS)
#undef HM_BOOST_MARKER_TRAITS

template <class TBoostMarker>
constexpr const BoostMarkerInfo& InfoOf() {
    return kBoostMarkers[static_cast<std::size_t>(BoostMarkerTraits<TBoostMarker>::id)];
}

template <class TVisitor>
constexpr void ForEachBoostMarker(TVisitor&& visitor) {
#define HM_BOOST_MARKER_VISIT(feature, name, ...) visitor.template operator()<HM_BOOST_MARKER_TYPE(feature, name)>();
    HM_BOOST_MARKERS(HM_BOOST_MARKER_VISIT)
#undef HM_BOOST_MARKER_VISIT
}

void ResetBoostRegistriesForTests();
std::size_t RegisteredBoostCount();

}  // namespace BWK::Hollowmere::ECS::Code::Boosts

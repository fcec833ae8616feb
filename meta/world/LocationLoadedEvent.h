#pragma once
// Raised with `NextFrame` by the location loader once a location's level scene has loaded; the
// energy refill on location load fills the location's energy up to its limit.
// Asset: {"type": "LocationLoadedEvent"} (assets/globals/LocationLoadedEvent.json).

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Locations {

struct LocationLoadedEventArgs {};

class LocationLoadedEvent final : public Skerrow::Globals::NextFrameEvent<LocationLoadedEventArgs> {
public:
    using Args = LocationLoadedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Locations

#pragma once
// Raised for the next frame by the horde ranks when the horde reaches a new highest rank in the
// running level. The energy refill grants `bonusEnergy` (a fraction of the energy limit) the
// next time it refills. Asset: {"type": "RankUpEvent"} (assets/globals/RankUpEvent.json).

#include <cstdint>
#include <string>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Progression {

struct RankUpEventArgs {
    std::string rankNameKey{};
    float bonusEnergy = 0.0f;       // a fraction of the energy limit, granted once
    std::int32_t bonusZombies = 0;  // units spawned as a bonus
};

class RankUpEvent final : public Skerrow::Globals::NextFrameEvent<RankUpEventArgs> {
public:
    using Args = RankUpEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Progression

#pragma once
// Raised for the next frame whenever a reward chest is opened (the pending-drop unlocking flow);
// the daily missions and the leaderboard challenges count opened chests by it.

#include <string>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Chests {

struct OpenChestEventArgs {
    std::string itemKey{};  // the opened chest's item key
};

class OpenChestEvent final : public Skerrow::Globals::NextFrameEvent<OpenChestEventArgs> {
public:
    using Args = OpenChestEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Chests

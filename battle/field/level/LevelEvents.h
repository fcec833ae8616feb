#pragma once
// The level's own event: AddedExtraPlayEvent, raised for the next frame by
// LevelTimeOverFailSystem::ExtraPlay with the seconds it added. Nothing in the game subscribes to
// it yet. Asset: assets/globals/AddedExtraPlayEvent.json, {"type": "AddedExtraPlayEvent"}.
// LevelCompletedEvent is the level loop's (meta/world/LevelMapEvents.h).

#include <cstdint>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Level {

struct AddedExtraPlayEventArgs {
    std::int32_t time = 0;  // seconds added to the limit
};

class AddedExtraPlayEvent final : public Skerrow::Globals::NextFrameEvent<AddedExtraPlayEventArgs> {
public:
    using Args = AddedExtraPlayEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level

#pragma once
// The construction events, raised for the next frame (foundation/globals/GlobalEvents.h):
//
//   ConstructionStartedEvent    {constructionKey, constructionTargetLevel: the rank being built}
//   ConstructionCompletedEvent  {constructionKey, constructionLevel: the new rank}
//
// Assets: {"type": "ConstructionStartedEvent"}, {"type": "ConstructionCompletedEvent"}
// (assets/globals/). Readers: the build-end notifications, the offline bank (completed).

#include <cstdint>
#include <string>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

struct ConstructionStartedEventArgs {
    std::string constructionKey{};
    std::int32_t constructionTargetLevel = 0;
};

class ConstructionStartedEvent final : public Skerrow::Globals::NextFrameEvent<ConstructionStartedEventArgs> {
public:
    using Args = ConstructionStartedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct ConstructionCompletedEventArgs {
    std::string constructionKey{};
    std::int32_t constructionLevel = 0;
};

class ConstructionCompletedEvent final : public Skerrow::Globals::NextFrameEvent<ConstructionCompletedEventArgs> {
public:
    using Args = ConstructionCompletedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction

#pragma once
// The level loop's events (next-frame global events):
//   LevelMapStartLevelEvent  a tap on the current level's marker on the level map, with its
//                            0-based level index; the main menu's play button starts the level
//   LevelCompletedEvent      the level's completion system marked the running level won (no
//                            human left, no spawn pending); read by missions and challenges
//   BackToCityEvent          the back-to-city flow started (the player left a level)
// Assets: assets/globals/<Name>.json, {"type": "<Name>"}.

#include <cstdint>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

struct LevelMapStartLevelEventArgs {
    std::int32_t level = 0;  // 0-based level index of the tapped marker
};
class LevelMapStartLevelEvent final : public Skerrow::Globals::NextFrameEvent<LevelMapStartLevelEventArgs> {
public:
    using Args = LevelMapStartLevelEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct LevelCompletedEventArgs {};
class LevelCompletedEvent final : public Skerrow::Globals::NextFrameEvent<LevelCompletedEventArgs> {
public:
    using Args = LevelCompletedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct BackToCityEventArgs {};
class BackToCityEvent final : public Skerrow::Globals::NextFrameEvent<BackToCityEventArgs> {
public:
    using Args = BackToCityEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap

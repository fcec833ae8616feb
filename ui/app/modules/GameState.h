#pragma once
// Which world the player is in, as the main menu's screens read it.

#include <cstdint>

namespace BWK::Hollowmere::ECS::Code {

enum class GameState : std::int32_t { City = 0, LevelMap = 1, Battle = 2, Loading = 3, Event = 4 };

}  // namespace BWK::Hollowmere::ECS::Code

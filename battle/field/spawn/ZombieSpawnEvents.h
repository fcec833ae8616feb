#pragma once
// The tap action's events (next-frame global events):
//   ChangeActionOnClickTypeEvent  what a click on the field does from now on
//                                 (assets/globals/ChangeActionOnClickTypeEvent.json)
//   ZombieSpawnRejectedEvent      a refused tap: its screen point and the reason text, one of
//                                 the four below (assets/globals/ZombieSpawnRejectedEvent.json);
//                                 the main menu shows it as a toast

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

enum class ActionOnClickType : std::int32_t { SpawnZombie = 0, MegaKnightMarker = 1 };

struct ChangeActionOnClickTypeEventArgs {
    ActionOnClickType type = ActionOnClickType::SpawnZombie;
};
class ChangeActionOnClickTypeEvent final : public Skerrow::Globals::NextFrameEvent<ChangeActionOnClickTypeEventArgs> {
public:
    using Args = ChangeActionOnClickTypeEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct ZombieSpawnRejectedEventArgs {
    // The reasons, in the order a tap is tested.
    static constexpr const char* kLevelNotRunning = "LEVEL_NOT_RUNNING";
    static constexpr const char* kSelectZombie = "SELECT_ZOMBIE";
    static constexpr const char* kNoEnergy = "NO_ENERGY";
    static constexpr const char* kAreaLocked = "AREA_LOCKED";

    glm::vec2 mousePosition{0.0f};  // screen pixels of the refused tap
    std::string reason{};
};
class ZombieSpawnRejectedEvent final : public Skerrow::Globals::NextFrameEvent<ZombieSpawnRejectedEventArgs> {
public:
    using Args = ZombieSpawnRejectedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn

#pragma once
// Turns gestures into clicks and sends each click to the current tap action. The last touch
// begin of a frame's batch starts a pending gesture (dropping a pending end); the last touch end
// completes it; the pair is a click when the finger ids match, no second finger touched during
// the gesture (maxTouches at most 1), and the finger moved at most 2 % of the screen's width
// horizontally and 2 % of its height vertically (the limit itself still counts). Every completed
// pair is consumed, click or not, so at most one click per frame. Only SpawnZombie acts: it taps
// ZombieSpawnOnClickSystem at the end position.
//
//   {"type": "ActionOnClickSystem", "zombieSpawnOnClickSystem": "systems/ZombieSpawnOnClickSystem",
//    "changeActionOnClickTypeEvent": "globals/ChangeActionOnClickTypeEvent",
//    "touchBeginEvent": "globals/TouchBeginEvent", "touchEndEvent": "globals/TouchEndEvent",
//    "currentActionOnClickType": "globals/CurrentActionOnClickType"}
//
// The screen size is the engine's unless a test hands its own.

#include <cstdint>
#include <optional>

#include "battle/field/input/TouchEvent.h"
#include "battle/field/spawn/ZombieSpawnEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Screen;
}

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

class ZombieSpawnOnClickSystem;

class ActionOnClickSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float kClickMoveFraction = 0.02f;  // of the screen's width and height

    struct Setup {
        ZombieSpawnOnClickSystem* zombieSpawnOnClickSystem = nullptr;
        ChangeActionOnClickTypeEvent* changeActionOnClickTypeEvent = nullptr;
        TouchInput::TouchEvent* touchBeginEvent = nullptr;
        TouchInput::TouchEvent* touchEndEvent = nullptr;
        Skerrow::Globals::GlobalVariableInt* currentActionOnClickType = nullptr;
        const hm::engine::Screen* screen = nullptr;  // null: the engine's
    };

    ActionOnClickSystem() = default;
    explicit ActionOnClickSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

    std::int32_t CurrentActionOnClickType() const { return setup_.currentActionOnClickType->Value(); }
    // Whether a begin and end make a click on a screen of that size (pixels).
    static bool IsClick(const TouchInput::TouchEvent::Args& begin, const TouchInput::TouchEvent::Args& end,
                        int screenWidth, int screenHeight);

private:
    Setup setup_;
    std::optional<TouchInput::TouchEvent::Args> beginTouch_;
    std::optional<TouchInput::TouchEvent::Args> endTouch_;
    ActionOnClickType actionOnClickType_ = ActionOnClickType::SpawnZombie;
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn

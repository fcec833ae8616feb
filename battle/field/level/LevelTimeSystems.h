#pragma once
// The level's two clocks, both on the frame's scaled time (an advert at time scale 0 freezes
// them), both counting at most one whole second per frame (a longer frame is caught up one second
// per following frame), and neither ever running backwards: a negative or non-finite frame time
// counts as 0.
//
// LevelTimeSystem: levelTimeSeconds += 1 per whole second while levelRunning and not
// levelCompleted; start resets it to 0.
//
//   {"type": "LevelTimeSystem", "levelTimeSeconds": "globals/LevelTimeSeconds",
//    "levelRunning": "globals/LevelRunning", "levelCompleted": "globals/LevelCompleted"}
//
// LevelTimeOverFailSystem: the time limit. Start reads the current location's row (the key in
// locationKey; a key without a row throws from the lookup) and sets both second counters to the
// row's time limit at its current level (0 past the list: no limit), the tries to 0 and clears
// levelFailedTimeOver. Each whole second of running, uncompleted play (unless ignoreTimeFail or a
// limit of 0) takes one from currentSecondsToLevelFail, never below 0; at 0 with a human left it
// sets levelFailedTimeOver and then levelCompleted, raising no event. With no human left the
// completion rule wins the level instead.
//
//   {"type": "LevelTimeOverFailSystem", "levelCompleted": "globals/LevelCompleted",
//    "levelRunning": "globals/LevelRunning", "levelFailedTimeOver": "globals/LevelFailedTimeOver",
//    "levelCurrentHumansCount": "globals/LevelCurrentHumansCount",
//    "levelExtraTriesCount": "globals/LevelExtraTriesCount",
//    "totalSecondsToLevelFail": "globals/TotalSecondsToLevelFail",
//    "currentSecondsToLevelFail": "globals/CurrentSecondsToLevelFail",
//    "ignoreTimeFail": "globals/IgnoreTimeFail", "locationKey": "globals/LocationKey",
//    "addedExtraPlayEvent": "globals/AddedExtraPlayEvent"}
//
// ExtraPlay(seconds) is the time-over flow's way back into a timed-out level: both counters grow
// by the seconds, both end flags clear, one more try is counted and AddedExtraPlayEvent is raised
// for the next frame; the countdown resumes at once. Negative seconds are a caller's mistake:
// logged, nothing changes.

#include <cstdint>
#include <memory>

#include "battle/field/level/LevelEvents.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Level {

// One second per frame at most: the whole seconds `elapsed` holds after adding `deltaTime`, 0 or
// 1, taken out of it. A negative, NaN or infinite delta adds nothing.
bool TakeWholeSecond(float& elapsed, float deltaTime);

class LevelTimeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableInt* levelTimeSeconds = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
    };

    LevelTimeSystem() = default;
    explicit LevelTimeSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    float elapsed_ = 0.0f;  // seconds not yet counted
};

class LevelTimeOverFailSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelFailedTimeOver = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentHumansCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelExtraTriesCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* totalSecondsToLevelFail = nullptr;
        Skerrow::Globals::GlobalVariableInt* currentSecondsToLevelFail = nullptr;
        Skerrow::Globals::GlobalVariableBool* ignoreTimeFail = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        AddedExtraPlayEvent* addedExtraPlayEvent = nullptr;
    };

    LevelTimeOverFailSystem() = default;
    explicit LevelTimeOverFailSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void ExtraPlay(std::int32_t seconds);

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locations_;
    float elapsedSeconds_ = 0.0f;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level

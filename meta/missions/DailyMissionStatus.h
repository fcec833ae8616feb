#pragma once
// One saved mission slot of the daily missions: the count reached so far and the task's status,
// two saved global ints. Slot i serves the i-th mission of the current day.
//
//   assets/missions/DailyMissionStatus_1.json:
//   {"type": "DailyMissionStatus", "savedProgress": "globals/DailyMissionProgress_1",
//    "taskStatus": "globals/DailyMissionTaskStatus_1"}
//
// A saved status outside the four known values (a damaged save) reads as InProgress.

#include <cstdint>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

enum class DailyMissionsTaskStatus : std::int32_t { InProgress = 0, ReadyToClaim = 1, Claimed = 2, Missed = 3 };

class DailyMissionStatus final : public Velloran::Install::ScriptableAsset {
public:
    DailyMissionStatus() = default;
    // Built in code (tests).
    DailyMissionStatus(Skerrow::Globals::GlobalVariableInt* savedProgress, Skerrow::Globals::GlobalVariableInt* taskStatus)
        : savedProgress_(savedProgress), taskStatus_(taskStatus) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

    DailyMissionsTaskStatus GetTaskStatus() const;
    void SetTaskStatus(DailyMissionsTaskStatus status);
    std::int32_t GetProgress() const;
    // Adds `value`, saturating at the 32-bit limits (the saved int must not wrap).
    void IncreaseProgress(std::int32_t value);
    // Progress back to its variable's default, status InProgress.
    void ResetValues();

private:
    Skerrow::Globals::GlobalVariableInt* savedProgress_ = nullptr;
    Skerrow::Globals::GlobalVariableInt* taskStatus_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

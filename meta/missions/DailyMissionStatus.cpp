/*
 * Keeps one mission's count and status in two global ints; the object itself holds just the
 * pointers to them. ReadFields or the two-pointer constructor has to set both first, because the
 * getters and setters dereference them unchecked. Reads fetch the global's current value each
 * time, and writes go straight to it through SetValue.
 */
#include "meta/missions/DailyMissionStatus.h"

#include <limits>

#include "foundation/globals/ScriptableGlobalVariable.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;

void DailyMissionStatus::ReadFields(hm::engine::AssetReader& reader) {
    savedProgress_ = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "savedProgress");
    taskStatus_ = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "taskStatus");
}

DailyMissionsTaskStatus DailyMissionStatus::GetTaskStatus() const {
    const std::int32_t value = taskStatus_->Value();
    if (value < 0 || value > static_cast<std::int32_t>(DailyMissionsTaskStatus::Missed)) return DailyMissionsTaskStatus::InProgress;
    return static_cast<DailyMissionsTaskStatus>(value);
}

void DailyMissionStatus::SetTaskStatus(DailyMissionsTaskStatus status) { taskStatus_->SetValue(static_cast<std::int32_t>(status)); }

std::int32_t DailyMissionStatus::GetProgress() const { return savedProgress_->Value(); }

void DailyMissionStatus::IncreaseProgress(std::int32_t value) {
    // Two 32-bit values fit in a 64-bit sum, so the clamp sees the true total: 2147483640 plus 100
    // gives 2147483740, which is stored as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(savedProgress_->Value()) + value;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    savedProgress_->SetValue(static_cast<std::int32_t>(sum < kMin ? kMin : sum > kMax ? kMax : sum));
}

void DailyMissionStatus::ResetValues() {
    savedProgress_->SetValue(savedProgress_->DefaultValue());
    SetTaskStatus(DailyMissionsTaskStatus::InProgress);
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

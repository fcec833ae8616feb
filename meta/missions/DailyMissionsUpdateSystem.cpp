/*
 * Holds a tracker's target and a borrowed slot pointer, and moves that slot from InProgress to
 * ReadyToClaim to Claimed. Activate has to supply both first; OnUpdate then runs DoUpdate, whose
 * IncreaseProgress calls write to the slot and test the target.
 */
#include "meta/missions/DailyMissionsUpdateSystem.h"

#include <algorithm>

#include "foundation/globals/GlobalsExtensions.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

void DailyMissionsUpdateSystem::Activate(std::int32_t value, DailyMissionStatus* status) {
    configValue_ = value;
    isActive_ = true;
    missionStatus_ = status;
}

void DailyMissionsUpdateSystem::Deactivate() {
    isActive_ = false;
    configValue_ = 0;
    missionStatus_ = nullptr;
}

DailyMissionsTaskStatus DailyMissionsUpdateSystem::GetTaskStatus() const {
    return missionStatus_ ? missionStatus_->GetTaskStatus() : DailyMissionsTaskStatus::InProgress;
}

float DailyMissionsUpdateSystem::GetProgress() const {
    // A target of 0 would divide by zero; the schedule never gives one.
    if (missionStatus_ == nullptr || configValue_ <= 0) return 0.0f;
    // With a target of 4, progress 3 gives 0.75 and progress 5 is capped to 1.0. The cap lets an
    // overshoot pass the equality test in IncreaseProgress.
    return std::min(static_cast<float>(missionStatus_->GetProgress()) / static_cast<float>(configValue_), 1.0f);
}

bool DailyMissionsUpdateSystem::MarkAsClaimed() {
    if (!IsReadyToClaim()) return false;
    missionStatus_->SetTaskStatus(DailyMissionsTaskStatus::Claimed);
    return true;
}

void DailyMissionsUpdateSystem::IncreaseProgress(std::int32_t value) {
    if (missionStatus_ == nullptr) return;
    missionStatus_->IncreaseProgress(value);
    if (Skerrow::ApproximatelyEqual(GetProgress(), 1.0f)) missionStatus_->SetTaskStatus(DailyMissionsTaskStatus::ReadyToClaim);
}

void DailyMissionsUpdateSystem::OnUpdate(float) {
    // Without a slot the status reads InProgress, so isActive_ is what keeps a deactivated tracker
    // idle.
    if (isActive_ && IsInProgress()) DoUpdate();
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

#pragma once
// The counting side of the daily missions: one update system per mission kind. While active and
// its slot is InProgress, a tracker reads the frame's batch of one global event and adds to the
// slot's saved progress; reaching the target turns the slot ReadyToClaim, after which it counts
// no more. The trackers know nothing of days or claims: DailyMissionsInitializer activates the
// day's trackers with their target and slot and deactivates them at a roll-over.
//
// `DailyMissionsEventSystem<TEvent>` is the common member: it reads `TEvent` (asset field
// "event") and asks `Amount(args)` what each entry adds (0: nothing). Trackers of meta events
// live in DailyMissionsTrackers.h, those of battle events in battle/field/missions.

#include <cstdint>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/missions/DailyMissionStatus.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

class DailyMissionsUpdateSystem : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void Activate(std::int32_t value, DailyMissionStatus* status);
    void Deactivate();
    bool IsActive() const { return isActive_; }
    std::int32_t ConfigValue() const { return configValue_; }

    // The slot's status; InProgress without a slot.
    DailyMissionsTaskStatus GetTaskStatus() const;
    bool IsInProgress() const { return GetTaskStatus() == DailyMissionsTaskStatus::InProgress; }
    bool IsReadyToClaim() const { return GetTaskStatus() == DailyMissionsTaskStatus::ReadyToClaim; }
    // min(progress / target, 1) in single precision; 0 without a slot or a target.
    float GetProgress() const;
    // ReadyToClaim becomes Claimed; true when it did.
    bool MarkAsClaimed();

    void OnUpdate(float deltaTime) override;

protected:
    // Adds to the slot's progress; a progress of about 1 makes the slot ReadyToClaim.
    void IncreaseProgress(std::int32_t value);
    // Reads this frame's events; called only while active and InProgress.
    virtual void DoUpdate() = 0;

private:
    DailyMissionStatus* missionStatus_ = nullptr;
    bool isActive_ = false;
    std::int32_t configValue_ = 0;
};

template <class TEvent>
class DailyMissionsEventSystem : public DailyMissionsUpdateSystem {
public:
    using Args = typename TEvent::Args;

    DailyMissionsEventSystem() = default;
    explicit DailyMissionsEventSystem(TEvent* event) : event_(event) {}

    void ReadFields(hm::engine::AssetReader& reader) override {
        event_ = &Skerrow::Globals::ScriptableGlobal<TEvent>::Read(reader, "event");
        ReadSettings(reader);
    }

protected:
    virtual void ReadSettings(hm::engine::AssetReader&) {}
    // What one entry of the batch adds; every entry counts 1 unless a member says otherwise.
    virtual std::int32_t Amount(const Args&) { return 1; }

    void DoUpdate() override {
        if (event_ == nullptr || !event_->IsPublished()) return;
        // The whole batch counts, even past the target: the slot stops counting from the next frame.
        for (const Args& args : event_->BatchedChanges())
            if (const std::int32_t amount = Amount(args); amount != 0) IncreaseProgress(amount);
    }

private:
    TEvent* event_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

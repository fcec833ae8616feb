#pragma once
// The daily missions: up to three tasks a day from the remote-configuration schedule
// ("DailyMissions", DailyMissionsConfig.h), chosen by the player's level, rolling over on server
// time at the time of day of the schedule's start; a task that reaches its target can be claimed,
// and a day whose tasks are all claimed extends the streak.
//
// An initializer of the logic scene (it runs once when the scene starts) and the object the
// screens call. With the server time unknown at start, or no usable schedule, the missions stay
// off for the run (`IsWorking` false); a schedule that does not parse is logged with what is wrong.
//
//   assets/systems/DailyMissionsInitializer.json:
//   {"type": "DailyMissionsInitializer",
//    "collectBloodSystem": "systems/DailyMissionsCollectBloodSystem", ...   (one per mission id;
//                                                                          absent: id unsupported)
//    "missionsStatus": ["missions/DailyMissionStatus_1", ...],
//    "currentLevel": "globals/LocationIndex", "currentStreak": "globals/DailyMissionsStreak",
//    "lastPlayedDay": "globals/DailyMissionsLastPlayedDay"}
//
// Mission ids without a tracker are dropped from the day's list (the later ones move up a slot),
// and so are an id repeated in the day and those beyond the number of status slots. Main thread only.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/missions/DailyMissionStatus.h"
#include "meta/missions/DailyMissionsConfig.h"
#include "meta/missions/DailyMissionsUpdateSystem.h"
#include "meta/world/DateTimeUtils.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

class DailyMissionsInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    using TimeSpan = DateTimeUtils::TimeSpan;
    static constexpr const char* kRemoteConfigKey = "DailyMissions";
    static constexpr std::int32_t kMediumFromLevel = 48;  // levels below play the easy plans
    static constexpr std::int32_t kHardAboveLevel = 120;  // levels above play the hard plans
    static constexpr std::int32_t kStreakLength = 7;      // fully claimed days that complete the streak

    // The tracker fields of the asset, in the order of the mission-id table.
    struct Trackers {
        DailyMissionsUpdateSystem *collectBloodSystem = nullptr, *collectBrainsSystem = nullptr,
                                  *collectBonesSystem = nullptr, *summonZombiesSystem = nullptr,
                                  *killCiviliansSystem = nullptr, *killElitesSystem = nullptr,
                                  *deadZombiesSystem = nullptr, *completeLevelSystem = nullptr,
                                  *brainsUpgradeSystem = nullptr, *bloodUpgradeSystem = nullptr,
                                  *bonesUpgradeSystem = nullptr, *watchBrainsSystem = nullptr,
                                  *watchBloodSystem = nullptr, *watchBonesSystem = nullptr,
                                  *dailyMissionsGrabFreeItemsSystem = nullptr, *openWoodenChestSystem = nullptr,
                                  *openSilverChestSystem = nullptr, *openChestSystem = nullptr,
                                  *mergeEquipmentSystem = nullptr, *useEquipmentSystem = nullptr,
                                  *knightAliveSystem = nullptr;
    };
    struct Setup {
        Trackers trackers{};
        std::vector<DailyMissionStatus*> missionsStatus{};
        Skerrow::Globals::GlobalVariableInt* currentLevel = nullptr;
        Skerrow::Globals::GlobalVariableInt* currentStreak = nullptr;
        Skerrow::Globals::GlobalVariableInt* lastPlayedDay = nullptr;
        // The schedule's text; empty: the remote configuration's "DailyMissions".
        std::function<std::string()> configSource{};
    };

    DailyMissionsInitializer() = default;
    explicit DailyMissionsInitializer(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;

    bool IsWorking() const { return initialized_ && !currentMissions_.empty(); }
    // Today's missions, after a roll-over when the server day changed.
    const std::vector<DailyMissionsTaskData>& GetCurrentMissions();
    DailyMissionsTaskStatus GetStatus(const std::string& taskId) const;
    float GetProgress(const std::string& taskId) const;
    bool IsThereAnythingToClaim() const;
    // ReadyToClaim becomes Claimed; the claim that completes the day raises the streak by one.
    void MarkAsClaimed(const std::string& taskId);
    bool AreAllMissionsClaimed() const;
    std::int32_t GetStreakCount() const { return setup_.currentStreak->Value(); }
    bool IsStreakComplete() const { return GetStreakCount() >= kStreakLength; }
    // Until the next roll-over, in (0, 24 h]; rolls over first when the day changed. Zero while off.
    TimeSpan GetTimeLeft();

    // The mission-id table (ids of unset trackers are left out).
    std::map<std::string, DailyMissionsUpdateSystem*> InitializeMissionsHandlers() const;
    // The day's missions of the plan chosen by the level, keeping only supported ids.
    std::vector<DailyMissionsTaskData> GetMissionsForDay(std::int64_t dayIndex) const;
    const std::optional<DailyMissionsConfig>& Config() const { return dailyMissionsConfig_; }

private:
    void InitMissions();
    void ActivateCurrentMissions();
    void DeactivateCurrentMissions();
    void RollOverIfDayChanged();
    std::optional<std::int64_t> GetDaysSinceConfigStart() const;
    bool HaveDaysPassedSinceLastSession() const;
    bool AreTherePastPendingClaims() const;
    DailyMissionsUpdateSystem* TrackerOf(const std::string& taskId) const;
    std::string ReadConfigText() const;

    Setup setup_;
    std::map<std::string, DailyMissionsUpdateSystem*> systemsMap_;
    std::vector<DailyMissionsTaskData> currentMissions_;
    bool initialized_ = false;
    TimeSpan timeOfDayOffset_{0};
    std::optional<DailyMissionsConfig> dailyMissionsConfig_;
};

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

/*
 * Picks the day's missions from the schedule, binds each to a tracker and a saved slot, and keeps
 * the day number and the streak. OnAwake must run first: it calls InitMissions, which parses the
 * schedule, compares today with the saved lastPlayedDay, resets or keeps the slots, and activates
 * the trackers. Later there is no timer: a change of day is noticed when GetCurrentMissions or
 * GetTimeLeft is called, and InitMissions then runs again. Status, progress and claims go by
 * mission id through systemsMap_ to the tracker.
 */
#include "meta/missions/DailyMissionsInitializer.h"

#include <algorithm>
#include <utility>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/outside/OutsideServices.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

using hm::core::DateTime;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;

constexpr const char* kTag = "DailyMissions";
constexpr std::int64_t kTicksPerDay = DateTime::TicksPerDay;

// Rounds down where plain division rounds towards zero. One hour before the start, -1 / 24 would
// give day 0, the same as the first real day; this gives -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
std::int64_t TimeOfDayTicks(const DateTime& time) { return time.Ticks() % kTicksPerDay; }

}  // namespace

void DailyMissionsInitializer::ReadFields(hm::engine::AssetReader& reader) {
    using Velloran::Install::ReadOptionalReference;
    Trackers& t = setup_.trackers;
    // Pairs each asset key with the address of its field, so one loop can fill them all. A tracker
    // left null here is skipped by InitializeMissionsHandlers, which makes its mission id
    // unsupported.
    const std::pair<const char*, DailyMissionsUpdateSystem**> fields[] = {
        {"collectBloodSystem", &t.collectBloodSystem},
        {"collectBrainsSystem", &t.collectBrainsSystem},
        {"collectBonesSystem", &t.collectBonesSystem},
        {"summonZombiesSystem", &t.summonZombiesSystem},
        {"killCiviliansSystem", &t.killCiviliansSystem},
        {"killElitesSystem", &t.killElitesSystem},
        {"deadZombiesSystem", &t.deadZombiesSystem},
        {"completeLevelSystem", &t.completeLevelSystem},
        {"brainsUpgradeSystem", &t.brainsUpgradeSystem},
        {"bloodUpgradeSystem", &t.bloodUpgradeSystem},
        {"bonesUpgradeSystem", &t.bonesUpgradeSystem},
        {"watchBrainsSystem", &t.watchBrainsSystem},
        {"watchBloodSystem", &t.watchBloodSystem},
        {"watchBonesSystem", &t.watchBonesSystem},
        {"dailyMissionsGrabFreeItemsSystem", &t.dailyMissionsGrabFreeItemsSystem},
        {"openWoodenChestSystem", &t.openWoodenChestSystem},
        {"openSilverChestSystem", &t.openSilverChestSystem},
        {"openChestSystem", &t.openChestSystem},
        {"mergeEquipmentSystem", &t.mergeEquipmentSystem},
        {"useEquipmentSystem", &t.useEquipmentSystem},
        {"knightAliveSystem", &t.knightAliveSystem},
    };
    for (const auto& [key, field] : fields) *field = ReadOptionalReference<DailyMissionsUpdateSystem>(reader, key);
    setup_.missionsStatus = Velloran::Install::ReadReferences<DailyMissionStatus>(reader, "missionsStatus");
    // Slots, unlike trackers, may not be missing: the roll-over code calls methods on each of them
    // without a null check.
    for (std::size_t i = 0; i < setup_.missionsStatus.size(); ++i)
        if (setup_.missionsStatus[i] == nullptr) reader.Fail("missionsStatus", "slot " + std::to_string(i) + " is empty");
    setup_.currentLevel = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "currentLevel");
    setup_.currentStreak = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "currentStreak");
    setup_.lastPlayedDay = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "lastPlayedDay");
}

void DailyMissionsInitializer::OnAwake() {
    if (!setup_.currentLevel || !setup_.currentStreak || !setup_.lastPlayedDay)
        throw hm::core::InvalidOperationException("DailyMissionsInitializer needs currentLevel, currentStreak and lastPlayedDay");
    // Stays false when the server time is unknown. RollOverIfDayChanged then returns at once, so a
    // time that becomes known later does not start the missions until OnAwake runs again.
    initialized_ = false;
    if (!DateTimeUtils::GetServerTime()) {
        hm::core::Log::Info(kTag, "The server time is not known yet: no daily missions in this run");
        return;
    }
    InitMissions();
    // Set even when InitMissions found no usable schedule; IsWorking also asks for a non-empty
    // mission list and so still reports false.
    initialized_ = true;
}

std::string DailyMissionsInitializer::ReadConfigText() const {
    if (setup_.configSource) return setup_.configSource();
    return Brindlewick::Modules::OutsideServices::RemoteConfig().GetValue(kRemoteConfigKey);
}

std::map<std::string, DailyMissionsUpdateSystem*> DailyMissionsInitializer::InitializeMissionsHandlers() const {
    const Trackers& t = setup_.trackers;
    // The ids are the schedule's spelling and can't be derived from the field names: "Watch_Store"
    // belongs to dailyMissionsGrabFreeItemsSystem. GetMissionsForDay drops an id that is not in
    // this table.
    const std::pair<const char*, DailyMissionsUpdateSystem*> table[] = {
        {"Collect_Blood", t.collectBloodSystem},
        {"Collect_Brains", t.collectBrainsSystem},
        {"Collect_Bones", t.collectBonesSystem},
        {"Summon_Zombies", t.summonZombiesSystem},
        {"Kill_Civilian", t.killCiviliansSystem},
        {"Kill_Elites", t.killElitesSystem},
        {"Dead_Zombies", t.deadZombiesSystem},
        {"Complete_Level", t.completeLevelSystem},
        {"Upgrade_Brains", t.brainsUpgradeSystem},
        {"Upgrade_Blood", t.bloodUpgradeSystem},
        {"Upgrade_Bones", t.bonesUpgradeSystem},
        {"Watch_Brains", t.watchBrainsSystem},
        {"Watch_Blood", t.watchBloodSystem},
        {"Watch_Bones", t.watchBonesSystem},
        {"Watch_Store", t.dailyMissionsGrabFreeItemsSystem},
        {"Chest_Wooden", t.openWoodenChestSystem},
        {"Chest_Silver", t.openSilverChestSystem},
        {"Chest_Open", t.openChestSystem},
        {"MK_Merge", t.mergeEquipmentSystem},
        {"MK_Equipment", t.useEquipmentSystem},
        {"MK_Survive", t.knightAliveSystem},
    };
    std::map<std::string, DailyMissionsUpdateSystem*> map;
    for (const auto& [id, tracker] : table)
        if (tracker != nullptr) map.emplace(id, tracker);
    return map;
}

void DailyMissionsInitializer::InitMissions() {
    // Old state is cleared before anything can return early, so an empty or faulty text leaves no
    // missions and no schedule. GetDaysSinceConfigStart is then empty too, and no roll-over
    // follows. The text is read again on each pass, so a changed schedule takes effect at a
    // roll-over.
    currentMissions_.clear();
    systemsMap_ = InitializeMissionsHandlers();
    dailyMissionsConfig_.reset();
    const std::string text = ReadConfigText();
    if (text.empty()) return;
    try {
        dailyMissionsConfig_ = DailyMissionsConfig::Parse(text);
    } catch (const hm::core::Exception& e) {
        hm::core::Log::Error(kTag, std::string("The schedule is not used: ") + e.what());
        return;
    }
    // Keeps only the start's time of day, for GetTimeLeft: a StartingDate of 21600 gives an offset
    // of 6 hours.
    timeOfDayOffset_ = TimeSpan(TimeOfDayTicks(DateTimeUtils::GetDateTimeFromUnixUTC(dailyMissionsConfig_->StartingDate)));
    const std::optional<std::int64_t> day = GetDaysSinceConfigStart();
    if (!day) return;
    // A day number beyond the saved int cannot be stored; such a schedule is broken.
    const auto today = static_cast<std::int32_t>(std::clamp<std::int64_t>(*day, INT32_MIN, INT32_MAX));
    // Three cases meet here. On the same day the slots are left alone, so progress survives a
    // restart. On a new day with a reward unclaimed, lastPlayedDay is not advanced: with 4 saved
    // and today 5, day 4 is shown again, and the day still counts as changed on later calls. Once
    // no slot is ReadyToClaim, the next pass takes the other branch, resets the slots and stores
    // 5.
    if (today != setup_.lastPlayedDay->Value() && AreTherePastPendingClaims()) {
        // The old day stays on screen until its rewards are claimed; what was not done is missed.
        for (DailyMissionStatus* slot : setup_.missionsStatus)
            if (slot->GetTaskStatus() == DailyMissionsTaskStatus::InProgress) slot->SetTaskStatus(DailyMissionsTaskStatus::Missed);
    } else {
        if (today != setup_.lastPlayedDay->Value()) {
            for (DailyMissionStatus* slot : setup_.missionsStatus) slot->ResetValues();
            // A complete streak is cleared only when a new day begins, so a count of 7 stays
            // readable until then.
            if (IsStreakComplete()) setup_.currentStreak->SetValue(0);
        }
        setup_.lastPlayedDay->SetValue(today);
    }
    // Uses the saved day, not today, since the two differ while an old day is held for its claims.
    currentMissions_ = GetMissionsForDay(setup_.lastPlayedDay->Value());
    ActivateCurrentMissions();
}

std::vector<DailyMissionsTaskData> DailyMissionsInitializer::GetMissionsForDay(std::int64_t dayIndex) const {
    if (!dailyMissionsConfig_) return {};
    const std::int32_t level = setup_.currentLevel->Value();
    // Both limits belong to the medium plans: level 47 is easy, 48 to 120 medium, 121 hard.
    const auto& plans = level < kMediumFromLevel   ? dailyMissionsConfig_->Missions_Easy
                        : level > kHardAboveLevel ? dailyMissionsConfig_->Missions_Hard
                                                  : dailyMissionsConfig_->Missions_Medium;
    if (!plans || plans->empty()) return {};
    // The plans repeat as a cycle: with 3 plans, day 7 uses index 1, and day -1 goes from -1 to 2.
    // The empty check above keeps the divisor from being zero.
    const auto count = static_cast<std::int64_t>(plans->size());
    // Days before the start would give a negative index: count them back from the cycle's end.
    const std::int64_t index = ((dayIndex % count) + count) % count;
    std::vector<DailyMissionsTaskData> missions;
    for (DailyMissionsTaskData& mission : (*plans)[static_cast<std::size_t>(index)].GetMissions()) {
        // One tracker serves one slot: an id repeated in a day would leave the first slot uncounted.
        const bool repeated = std::any_of(missions.begin(), missions.end(),
                                          [&mission](const DailyMissionsTaskData& taken) { return taken.Id == mission.Id; });
        if (systemsMap_.contains(mission.Id) && !repeated) missions.push_back(std::move(mission));
    }
    // ActivateCurrentMissions uses the same index for missions and slots, so the list must not be
    // longer than the slots.
    if (missions.size() > setup_.missionsStatus.size()) missions.resize(setup_.missionsStatus.size());
    return missions;
}

void DailyMissionsInitializer::ActivateCurrentMissions() {
    // at() finds every id because GetMissionsForDay kept only ids present in systemsMap_. Build
    // the map before the list, and keep the two in step.
    for (std::size_t i = 0; i < currentMissions_.size(); ++i)
        systemsMap_.at(currentMissions_[i].Id)->Activate(currentMissions_[i].Value, setup_.missionsStatus[i]);
}

void DailyMissionsInitializer::DeactivateCurrentMissions() {
    for (const DailyMissionsTaskData& mission : currentMissions_)
        if (DailyMissionsUpdateSystem* tracker = TrackerOf(mission.Id)) tracker->Deactivate();
}

std::optional<std::int64_t> DailyMissionsInitializer::GetDaysSinceConfigStart() const {
    if (!dailyMissionsConfig_) return std::nullopt;
    const std::optional<TimeSpan> since = DateTimeUtils::GetTimeSpanSinceUnixUTC(dailyMissionsConfig_->StartingDate);
    if (!since) return std::nullopt;
    // Day 0 is the first 24 hours from StartingDate, so days change at its time of day and not at
    // midnight: 36 hours after the start is day 1.
    return FloorDiv(since->count(), kTicksPerDay);
}

bool DailyMissionsInitializer::HaveDaysPassedSinceLastSession() const {
    const std::optional<std::int64_t> day = GetDaysSinceConfigStart();
    return day && *day != setup_.lastPlayedDay->Value();
}

bool DailyMissionsInitializer::AreTherePastPendingClaims() const {
    return std::any_of(setup_.missionsStatus.begin(), setup_.missionsStatus.end(), [](const DailyMissionStatus* slot) {
        return slot->GetTaskStatus() == DailyMissionsTaskStatus::ReadyToClaim;
    });
}

void DailyMissionsInitializer::RollOverIfDayChanged() {
    // Does nothing while the server time is unknown, because the day is then empty and counts as
    // unchanged.
    if (!initialized_ || !HaveDaysPassedSinceLastSession()) return;
    // Must come before InitMissions, which clears currentMissions_, the list that tells which
    // trackers to switch off.
    DeactivateCurrentMissions();
    InitMissions();
}

const std::vector<DailyMissionsTaskData>& DailyMissionsInitializer::GetCurrentMissions() {
    // The returned reference is to the live member. A later roll-over, also one started by
    // GetTimeLeft, replaces its contents, so copy the list to keep it.
    RollOverIfDayChanged();
    return currentMissions_;
}

DailyMissionsUpdateSystem* DailyMissionsInitializer::TrackerOf(const std::string& taskId) const {
    const auto it = systemsMap_.find(taskId);
    return it == systemsMap_.end() ? nullptr : it->second;
}

DailyMissionsTaskStatus DailyMissionsInitializer::GetStatus(const std::string& taskId) const {
    const DailyMissionsUpdateSystem* tracker = TrackerOf(taskId);
    return tracker ? tracker->GetTaskStatus() : DailyMissionsTaskStatus::InProgress;
}

float DailyMissionsInitializer::GetProgress(const std::string& taskId) const {
    const DailyMissionsUpdateSystem* tracker = TrackerOf(taskId);
    return tracker ? tracker->GetProgress() : 0.0f;
}

bool DailyMissionsInitializer::IsThereAnythingToClaim() const {
    if (!IsWorking()) return false;
    // The map holds all supported trackers, not just today's, so IsActive has to filter out those
    // without a mission today.
    return std::any_of(systemsMap_.begin(), systemsMap_.end(),
                       [](const auto& entry) { return entry.second->IsActive() && entry.second->IsReadyToClaim(); });
}

void DailyMissionsInitializer::MarkAsClaimed(const std::string& taskId) {
    DailyMissionsUpdateSystem* tracker = TrackerOf(taskId);
    // Only the claim that changes something may complete the day: a repeated claim of the last
    // mission must not raise the streak again.
    if (tracker == nullptr || !tracker->MarkAsClaimed()) return;
    // The count goes up only when this claim leaves every mission of the list Claimed; with two of
    // three claimed it stays as it is.
    if (AreAllMissionsClaimed()) setup_.currentStreak->SetValue(GetStreakCount() + 1);
}

bool DailyMissionsInitializer::AreAllMissionsClaimed() const {
    // all_of is true for an empty range, which would make a day without missions count as fully
    // claimed.
    if (currentMissions_.empty()) return false;
    return std::all_of(currentMissions_.begin(), currentMissions_.end(),
                       [this](const DailyMissionsTaskData& mission) { return GetStatus(mission.Id) == DailyMissionsTaskStatus::Claimed; });
}

DailyMissionsInitializer::TimeSpan DailyMissionsInitializer::GetTimeLeft() {
    const std::optional<DateTime> now = DateTimeUtils::GetServerTime();
    if (!now || !dailyMissionsConfig_) return TimeSpan(0);
    // The next roll-over is at the schedule's time of day; the remainder keeps it within one day.
    std::int64_t left = (kTicksPerDay - TimeOfDayTicks(*now) + timeOfDayOffset_.count()) % kTicksPerDay;
    // With a 06:00 roll-over, 20:00 leaves 24 - 20 + 6 = 10 hours. At exactly 06:00 the remainder
    // is 0, which becomes a full day.
    if (left <= 0) left += kTicksPerDay;
    RollOverIfDayChanged();
    return TimeSpan(left);
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions

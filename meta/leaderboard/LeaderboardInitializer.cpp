/*
 * Runs the current leaderboard challenge: picks it from the remote schedule, fetches the board,
 * settles a finished challenge's reward and starts the tracker that counts the score. OnAwake
 * waits for server time, then OnServerTimeReady parses the schedule and starts the first
 * SyncLeaderboard, whose callback enters SetupCurrentChallenge. That step either looks for a
 * reward to claim, with MarkRewardsAsClaimed entering it again afterwards, or joins the board's
 * version and activates the tracker. The joined tier and version, the score and the claimed flag
 * are global variables, and they decide the branch. Back-end callbacks check alive_ before they
 * touch the object.
 */
#include "meta/leaderboard/LeaderboardInitializer.h"

#include <algorithm>
#include <cmath>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/leaderboard/LeaderboardRewardsDefInitializer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "publisher/core/time/TimeKeeper.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/OutsideServices.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {
namespace {

using hm::core::DateTime;
using hm::sdk::LeaderboardEntry;
using hm::sdk::LeaderboardResult;
using Skerrow::Globals::ScriptableGlobal;

constexpr const char* kTag = "Leaderboard";
constexpr std::int64_t kTicksPerDay = DateTime::TicksPerDay;

// Division rounded down, where C++ rounds toward zero: -1 / 7 gives -1 here, not 0. A moment
// before StartingDate so falls into the cycle before it, not into the first one.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// Remainder from 0 to b - 1 for a positive b, also when a is negative: for -1 and 7, -1 % 7 is -1,
// and adding 7 gives 6, the last day of the cycle before.
std::int64_t PositiveMod(std::int64_t a, std::int64_t b) { return ((a % b) + b) % b; }

}  // namespace

LeaderboardInitializer::~LeaderboardInitializer() {
    // The score event's handler holds a bare `this` and does not check alive_, so the subscription
    // has to end with the object.
    scoreUpdated_.Dispose();
    // The tracker's tests call back into this object.
    if (activeTracker_ != nullptr) activeTracker_->Deactivate();
}

void LeaderboardInitializer::ReadFields(hm::engine::AssetReader& reader) {
    using Velloran::Install::ReadOptionalReference;
    // The trackers are the optional references: one that is null is left out of the map built in
    // OnServerTimeReady, and its challenge then runs without counting a score.
    Trackers& t = setup_.trackers;
    const std::pair<const char*, PostToLeaderboardSystem**> fields[] = {
        {"completeLevelsChallengeSystem", &t.completeLevelsChallengeSystem},
        {"collectBloodChallengeSystem", &t.collectBloodChallengeSystem},
        {"collectBrainsChallengeSystem", &t.collectBrainsChallengeSystem},
        {"collectBonesChallengeSystem", &t.collectBonesChallengeSystem},
        {"killTargetsChallengeSystem", &t.killTargetsChallengeSystem},
        {"openChestsChallengeSystem", &t.openChestsChallengeSystem},
        {"purchaseUpgradesChallengeSystem", &t.purchaseUpgradesChallengeSystem},
    };
    for (const auto& [key, field] : fields) *field = ReadOptionalReference<PostToLeaderboardSystem>(reader, key);
    setup_.rewards = Velloran::Install::ReadReference<LeaderboardRewardsDefInitializer>(reader, "rewards");
    setup_.currentPlayerLevel = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "currentPlayerLevel");
    setup_.lastPlayedLeaderboardTier = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "lastPlayedLeaderboardTier");
    setup_.lastPlayedLeaderboardVersion = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "lastPlayedLeaderboardVersion");
    setup_.currentChallengeScore = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "currentChallengeScore");
    setup_.wasChallengeRewardClaimed = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "wasChallengeRewardClaimed");
    setup_.kestavoDisplayName = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "kestavoDisplayName");
    setup_.kestavoPlayerId = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "kestavoPlayerId");
    setup_.leaderboardScoreUpdatedEvent = &ScriptableGlobal<LeaderboardScoreUpdatedEvent>::Read(reader, "leaderboardScoreUpdatedEvent");
}

void LeaderboardInitializer::OnAwake() {
    // The variables and the event are used later without a null test, so they are demanded here.
    // The trackers and the rewards are not, because their users handle null.
    if (!setup_.currentPlayerLevel || !setup_.lastPlayedLeaderboardTier || !setup_.lastPlayedLeaderboardVersion ||
        !setup_.currentChallengeScore || !setup_.wasChallengeRewardClaimed || !setup_.kestavoDisplayName || !setup_.kestavoPlayerId ||
        !setup_.leaderboardScoreUpdatedEvent)
        throw hm::core::InvalidOperationException("LeaderboardInitializer needs every one of its global variables and its event");
    // Server time can become ready after this object is gone. The weak reference is captured by
    // value, so it can be tested without touching a member.
    const std::weak_ptr<bool> alive = alive_;
    const auto ready = [this, alive] {
        if (!alive.expired()) OnServerTimeReady();
    };
    if (setup_.whenServerTimeReady) {
        setup_.whenServerTimeReady(ready);
        return;
    }
    Quenmark::TimeKeeper::Reset();
    Quenmark::TimeKeeper::ServerTimeReady()->OnComplete(ready);
}

std::string LeaderboardInitializer::ReadConfigText() const {
    if (setup_.configSource) return setup_.configSource();
    return Brindlewick::Modules::OutsideServices::RemoteConfig().GetValue(kRemoteConfigKey);
}

hm::sdk::IGameBackend& LeaderboardInitializer::Backend() const {
    return setup_.backend ? *setup_.backend : Brindlewick::Modules::Kestavo::KestavoAuthentication::Backend();
}

void LeaderboardInitializer::LogError(const char* what, const hm::sdk::BackendError& error) const {
    hm::core::Log::Error(kTag, std::string(what) + ": " + error.GenerateErrorReport());
}

void LeaderboardInitializer::OnServerTimeReady() {
    // The player id is needed as well as the time: the player's own entry is found on the board by
    // comparing ids.
    if (!DateTimeUtils::GetServerTime() || setup_.kestavoPlayerId->Value().empty()) {
        hm::core::Log::Info(kTag, "No server time or no back-end player: no leaderboard in this run");
        return;
    }
    const std::string text = ReadConfigText();
    // An empty value ends the start without a message; only text that is there and cannot be used
    // is logged as an error.
    if (text.empty()) return;
    try {
        leaderboardConfig_ = LeaderboardConfig::Parse(text);
    } catch (const hm::core::Exception& e) {
        hm::core::Log::Error(kTag, std::string("The challenge schedule is not used: ") + e.what());
        return;
    }
    const std::optional<std::int64_t> day = DayNumber();
    if (!day) return;
    // Whole cycles since StartingDate choose the challenge, and the list repeats. With 5 days
    // open, 2 days of break and two challenges, day 9 is in cycle 1 and takes index 1, day 14 is
    // in cycle 2 and takes index 0 again, and day -1 is in cycle -1 and takes index 1.
    const std::int64_t cycle = FloorDiv(*day, GetChallengeGrossDuration());
    const auto count = static_cast<std::int64_t>(leaderboardConfig_->Challenges.size());
    CurrentChallengeConfig = leaderboardConfig_->Challenges[static_cast<std::size_t>(PositiveMod(cycle, count))];
    // Set as soon as a challenge is chosen, before the board has been requested, so it does not
    // mean that the entries are there.
    working_.SetValue(true);

    const Trackers& t = setup_.trackers;
    // The ids must match the schedule's "Id" texts exactly, including case. An id outside this
    // table finds no tracker.
    const std::pair<const char*, PostToLeaderboardSystem*> table[] = {
        {"Complete_Levels", t.completeLevelsChallengeSystem}, {"Collect_Blood", t.collectBloodChallengeSystem},
        {"Collect_Brains", t.collectBrainsChallengeSystem},   {"Collect_Bones", t.collectBonesChallengeSystem},
        {"Kill_Targets", t.killTargetsChallengeSystem},       {"Open_Chests", t.openChestsChallengeSystem},
        {"Purchase_Upgrades", t.purchaseUpgradesChallengeSystem},
    };
    challengeSystemsMap_.clear();
    for (const auto& [id, tracker] : table)
        if (tracker != nullptr) challengeSystemsMap_.emplace(id, tracker);

    hm::core::Log::Info(kTag, "Challenge '" + CurrentChallengeConfig->Id + "' (day " + std::to_string(GetDaysSinceChallengeStart() + 1) + " of " +
                                  std::to_string(GetChallengeGrossDuration()) + ") on " + GetLeaderboardName());
    // The earlier subscription is ended first, so running this method again does not leave two
    // handlers that each fetch the board.
    scoreUpdated_.Dispose();
    // A changed score only refreshes the board and the player's entry. The empty callback keeps
    // these later fetches from entering SetupCurrentChallenge again; only the first fetch does
    // that.
    scoreUpdated_ = setup_.leaderboardScoreUpdatedEvent->Subscribe([this](const auto&) { SyncLeaderboard({}); });
    SyncLeaderboard([this] { SetupCurrentChallenge(); });
}

// Fetches the top kTopCount entries and looks for the player among them; a player who is not there
// is asked for with a second request for one entry. `callback` may be empty and is run only when
// the top list arrived, so a failed fetch leaves the challenge without its setup.
void LeaderboardInitializer::SyncLeaderboard(std::function<void()> callback) {
    // Captured by value, so the second request asks for the same board even if the joined tier
    // changes in between.
    const std::string name = GetLeaderboardName();
    const std::weak_ptr<bool> alive = alive_;
    const auto onTop = [this, alive, name, callback](const LeaderboardResult& result) {
        if (alive.expired()) return;
        CurrentLeaderboard = result.leaderboard;
        // Has to be stored before SetCurrentPlayerEntry, which compares it with the joined version
        // to decide whether the local score counts.
        currentLeaderboardVersion_ = result.version;
        const std::string& player = setup_.kestavoPlayerId->Value();
        const auto own = std::find_if(CurrentLeaderboard.begin(), CurrentLeaderboard.end(),
                                      [&player](const LeaderboardEntry& entry) { return entry.playerId == player; });
        if (own != CurrentLeaderboard.end()) {
            SetCurrentPlayerEntry(*own);
        } else {
            // Clears the entry of an earlier fetch, so that it does not stay in place if the
            // second request fails.
            PlayerEntryInCurrentLeaderboard.reset();
            Backend().GetLeaderboardAroundPlayer(
                name, 1, std::nullopt,
                [this, alive](const LeaderboardResult& around) {
                    if (alive.expired()) return;
                    SetCurrentPlayerEntry(around.leaderboard.empty() ? std::nullopt : std::optional(around.leaderboard.front()));
                },
                [this, alive](const hm::sdk::BackendError& error) {
                    if (!alive.expired()) LogError("The player's place on the board could not be fetched", error);
                });
        }
        if (callback) callback();
    };
    Backend().GetLeaderboard(name, 0, kTopCount, std::nullopt, onTop, [this, alive](const hm::sdk::BackendError& error) {
        if (!alive.expired()) LogError("The leaderboard could not be fetched", error);
    });
}

void LeaderboardInitializer::SetCurrentPlayerEntry(std::optional<LeaderboardEntry> entry) {
    PlayerEntryInCurrentLeaderboard = std::move(entry);
    const std::int32_t remote = PlayerEntryInCurrentLeaderboard ? PlayerEntryInCurrentLeaderboard->statValue : 0;
    // Within the joined version the back end can only lag behind what was counted here (a post
    // under way or failed): the higher score is the true one.
    const std::int32_t local = setup_.currentChallengeScore->Value();
    // With 12 counted here and 9 on the back end, a joined version keeps 12, while a version not
    // joined yet takes 9. A missing entry counts as 0, so it does not lower the score within the
    // joined version.
    setup_.currentChallengeScore->SetValue(HasParticipatedInCurrentLeaderboard() ? std::max(local, remote) : remote);
}

// The tier doubles as the mark of having joined: it is empty until SetupCurrentChallenge stores
// one. The version number alone is not taken as proof.
bool LeaderboardInitializer::HasJoinedBefore() const { return !setup_.lastPlayedLeaderboardTier->Value().empty(); }

bool LeaderboardInitializer::HasParticipatedInCurrentLeaderboard() const {
    return HasJoinedBefore() && static_cast<std::int64_t>(currentLeaderboardVersion_) == setup_.lastPlayedLeaderboardVersion->Value();
}

// Worked out from server time on each call, so the answer changes while the game runs. With 5 days
// open and 2 of break, days 0 to 4 of the cycle are open and days 5 and 6 are not. Without a
// challenge or a server time it is false.
bool LeaderboardInitializer::IsChallengeStillOpen() const {
    if (!CurrentChallengeConfig) return false;
    const std::optional<std::int64_t> day = DayNumber();
    return day && PositiveMod(*day, GetChallengeGrossDuration()) < leaderboardConfig_->ChallengeDuration;
}

// True in two cases: the board has moved on by exactly one version since the player joined, or it
// is still the joined version and the break has begun. For a player who joined version 7, that is
// version 8, or version 7 during the break. At version 9 it is false, and SetupCurrentChallenge
// joins the new version without looking for a reward.
bool LeaderboardInitializer::IsInRewardsPeriod() const {
    if (!HasJoinedBefore()) return false;
    // Widened to 64 bits before adding 1, so the largest version number cannot overflow.
    const bool nextVersion =
        static_cast<std::int64_t>(currentLeaderboardVersion_) == static_cast<std::int64_t>(setup_.lastPlayedLeaderboardVersion->Value()) + 1;
    return nextVersion || (HasParticipatedInCurrentLeaderboard() && !IsChallengeStillOpen());
}

void LeaderboardInitializer::SetupCurrentChallenge() {
    // The reward comes before joining, because joining overwrites the version and tier that
    // identify the finished challenge. The way back here is MarkRewardsAsClaimed, which sets the
    // flag that lets this test pass by.
    if (IsInRewardsPeriod() && !setup_.wasChallengeRewardClaimed->Value()) {
        PrepareRewardsForLatestChallengeResults();
        return;
    }
    if (!HasParticipatedInCurrentLeaderboard()) {
        // Joining resets the score and the claimed flag for the new version and fixes the tier
        // from the present level. From then on GetLeaderboardName returns that tier, so gaining
        // levels during the challenge does not move the player to another board.
        setup_.currentChallengeScore->SetValue(0);
        setup_.wasChallengeRewardClaimed->SetValue(false);
        setup_.lastPlayedLeaderboardVersion->SetValue(static_cast<std::int32_t>(currentLeaderboardVersion_));
        setup_.lastPlayedLeaderboardTier->SetValue(GetPlayerTier());
    }
    // A player who arrives during the break still joins the version above, but no tracker is
    // started.
    if (IsChallengeStillOpen()) ActivateChallengeHandler();
}

// In the joined version's own break the result is the entry already held. Otherwise the board is
// one version further, so the version before the current one is the joined one and is requested.
// If that request fails, the claimed flag and the joined version stay as they are, and a later
// setup can ask again.
void LeaderboardInitializer::PrepareRewardsForLatestChallengeResults() {
    if (HasParticipatedInCurrentLeaderboard()) {
        ScheduleRewardsClaim(PlayerEntryInCurrentLeaderboard);
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    Backend().GetLeaderboardAroundPlayer(
        GetLeaderboardName(), 1, currentLeaderboardVersion_ - 1,
        [this, alive](const LeaderboardResult& result) {
            if (alive.expired()) return;
            ScheduleRewardsClaim(result.leaderboard.empty() ? std::nullopt : std::optional(result.leaderboard.front()));
        },
        [this, alive](const hm::sdk::BackendError& error) {
            if (!alive.expired()) LogError("The finished challenge's result could not be fetched", error);
        });
}

void LeaderboardInitializer::ScheduleRewardsClaim(const std::optional<LeaderboardEntry>& entry) {
    if (!entry || entry->statValue == 0) {
        // Passes straight on to the next setup, so a player without a score does not wait for a
        // claim.
        MarkRewardsAsClaimed();  // nothing scored, nothing to win
        return;
    }
    // The back end counts places from 0, so the first place, position 0, becomes 1.
    resultPosition_ = entry->position + 1;
    scheduledToClaimReward_.SetValue(true);
}

void LeaderboardInitializer::MarkRewardsAsClaimed() {
    // Must be set before SetupCurrentChallenge is entered, which would otherwise take the reward
    // branch again. If the board has moved on, that call then joins the new version and resets the
    // flag to false; in the break of the joined version the flag stays true.
    setup_.wasChallengeRewardClaimed->SetValue(true);
    scheduledToClaimReward_.SetValue(false);
    SetupCurrentChallenge();
}

void LeaderboardInitializer::ActivateChallengeHandler() {
    // A challenge without a tracker is no error: its board is still fetched, but nothing is
    // counted for it here.
    PostToLeaderboardSystem* tracker = CurrentChallengeConfig ? TrackerOf(CurrentChallengeConfig->Id) : nullptr;
    if (tracker == nullptr) return;
    // Kept for the destructor: the first test passed to Activate captures this object, while the
    // second captures only the display name's variable.
    activeTracker_ = tracker;
    Skerrow::Globals::GlobalVariableString* displayName = setup_.kestavoDisplayName;
    tracker->Activate([this] { return IsChallengeStillOpen(); }, [displayName] { return !displayName->Value().empty(); },
                      GetLeaderboardName(), setup_.currentChallengeScore, setup_.leaderboardScoreUpdatedEvent,
                      setup_.lastPlayedLeaderboardVersion);
}

PostToLeaderboardSystem* LeaderboardInitializer::TrackerOf(const std::string& challengeId) const {
    const auto it = challengeSystemsMap_.find(challengeId);
    return it == challengeSystemsMap_.end() ? nullptr : it->second;
}

std::string LeaderboardInitializer::GetPlayerTier() const {
    const std::int32_t level = setup_.currentPlayerLevel->Value();
    // Both limits belong to the middle tier: a level equal to kMidFromLevel is already mid, and
    // one equal to kHighAboveLevel is not yet high.
    if (level < kMidFromLevel) return LEADERBOARD_LOW;
    return level > kHighAboveLevel ? LEADERBOARD_HIGH : LEADERBOARD_MID;
}

// The joined tier wins over the one the present level would give; the level decides only before
// the first join.
std::string LeaderboardInitializer::GetLeaderboardName() const {
    const std::string& saved = setup_.lastPlayedLeaderboardTier->Value();
    return saved.empty() ? GetPlayerTier() : saved;
}

// ---- Time ----

std::optional<std::int64_t> LeaderboardInitializer::DayNumber() const {
    // Whole days since StartingDate, with day 0 the first. 36 hours after the start is day 1, and
    // one hour before it is day -1. Empty without a schedule or a server time.
    if (!leaderboardConfig_) return std::nullopt;
    const std::optional<TimeSpan> since = DateTimeUtils::GetTimeSpanSinceUnixUTC(leaderboardConfig_->StartingDate);
    if (!since) return std::nullopt;
    return FloorDiv(since->count(), kTicksPerDay);
}

// The 0 for a missing schedule must not reach a division. The callers that divide by this value
// first make sure that the schedule is there, directly or through a day from DayNumber.
std::int32_t LeaderboardInitializer::GetChallengeGrossDuration() const {
    return leaderboardConfig_ ? leaderboardConfig_->ChallengeDuration + leaderboardConfig_->BreakDays : 0;
}

// Counts from 0, which is why the log line adds 1. An unknown day also gives 0 and cannot be told
// from the first day of a cycle.
std::int64_t LeaderboardInitializer::GetDaysSinceChallengeStart() const {
    const std::optional<std::int64_t> day = DayNumber();
    return day ? PositiveMod(*day, GetChallengeGrossDuration()) : 0;
}

std::optional<LeaderboardInitializer::TimeSpan> LeaderboardInitializer::TimeSinceChallengeStarted() const {
    if (!CurrentChallengeConfig || !leaderboardConfig_) return std::nullopt;
    const std::optional<TimeSpan> since = DateTimeUtils::GetTimeSpanSinceUnixUTC(leaderboardConfig_->StartingDate);
    if (!since) return std::nullopt;
    // The day and the time within it come from a single clock reading, so they cannot disagree
    // around a day's end. For 9 days 6 hours and a cycle of 7, day is 9, the rest is 6 hours and 9
    // mod 7 is 2, which gives 2 days 6 hours.
    const std::int64_t day = FloorDiv(since->count(), kTicksPerDay);
    return TimeSpan(since->count() - day * kTicksPerDay + PositiveMod(day, GetChallengeGrossDuration()) * kTicksPerDay);
}

LeaderboardInitializer::TimeSpan LeaderboardInitializer::GetTimeLeft() const {
    const std::optional<TimeSpan> since = TimeSinceChallengeStarted();
    if (!since) return TimeSpan(0);
    // Negative during the break: with 5 days open, 5 days 6 hours into the cycle gives minus 6
    // hours. A 0 can also mean that the time is unknown.
    return TimeSpan(leaderboardConfig_->ChallengeDuration * kTicksPerDay) - *since;
}

LeaderboardInitializer::TimeSpan LeaderboardInitializer::GetTimeSpanUntilNextChallenge() const {
    const std::optional<TimeSpan> since = TimeSinceChallengeStarted();
    if (!since) return TimeSpan(0);
    // Measured to the end of the whole cycle, break included: 5 days 6 hours into a cycle of 7
    // leaves 1 day 18 hours. While the time is known this stays above zero, because the elapsed
    // part is always less than a cycle.
    return TimeSpan(GetChallengeGrossDuration() * kTicksPerDay) - *since;
}

// ---- Rewards ----

const LeaderboardInitializer::RewardDrops& LeaderboardInitializer::GetAllRewardDrops() {
    // The rewards are those of the tier the player posts to, rebuilt when that tier changes.
    const std::string tier = GetLeaderboardName();
    if (tier == rewardDropsTier_) return allRewardDrops_;
    // Rows are assigned to a tier by finding this word, case-sensitive, anywhere in their key.
    const char* part = tier == LEADERBOARD_LOW ? "Low" : tier == LEADERBOARD_MID ? "Mid" : "High";
    std::vector<LeaderboardRewardsDef> rows;
    // A row source from the setup replaces the asset's table. With neither of them the list is
    // empty and no position has a reward.
    if (setup_.rewardRows) {
        rows = setup_.rewardRows();
    } else if (setup_.rewards != nullptr && setup_.rewards->Table().Value() != nullptr) {
        rows = setup_.rewards->Table().Value()->Items();
    }
    // Cleared only after the rows were fetched: if the row source throws, the old list and the
    // tier it was built for still belong together.
    allRewardDrops_.clear();
    for (const LeaderboardRewardsDef& row : rows) {
        if (row.key.find(part) == std::string::npos) continue;
        // One refused row costs only itself; the rows around it are still used.
        try {
            LeaderboardRewardsDefInitializer::Validate(row);
        } catch (const hm::core::Exception& e) {
            hm::core::Log::Error(kTag, std::string(e.what()) + "; the row is left out");
            continue;
        }
        std::vector<Drop> drops;
        // The lists of a row are read side by side with one index, so each item key needs a drop
        // type and an amount at the same place, whole for hard currency and BigDouble for the
        // other types.
        for (std::size_t i = 0; i < row.itemKey.size(); ++i) {
            drops.push_back(row.dropType[i] == kHardCurrencyDropType ? Drop::Int(row.dropType[i], row.itemKey[i], row.intAmount[i])
                                                                     : Drop::BigDouble(row.dropType[i], row.itemKey[i], row.bigDoubleAmount[i]));
        }
        const auto same = std::find_if(allRewardDrops_.begin(), allRewardDrops_.end(),
                                       [&row](const auto& entry) { return entry.first == row.position; });
        if (same != allRewardDrops_.end()) {
            // A later row with the same position replaces the drops but keeps the earlier row's
            // place in the list.
            same->second = std::move(drops);
        } else {
            allRewardDrops_.emplace_back(row.position, std::move(drops));
        }
    }
    rewardDropsTier_ = tier;
    return allRewardDrops_;
}

// Each row holds from its own position up to the next row's. With rows at 1, 2, 4 and 11, position
// 7 gets the drops of row 4, position 50 those of row 11, and position 0 gets none. The rows must
// come in ascending order, because the search stops at the first larger one.
std::vector<LeaderboardInitializer::Drop> LeaderboardInitializer::GetRewardDrops(std::int32_t position) {
    const std::vector<Drop>* found = nullptr;
    for (const auto& [threshold, drops] : GetAllRewardDrops()) {
        if (threshold > position) break;
        found = &drops;
    }
    // Returned as a copy, so the caller's drops outlast a rebuild of the list for another tier.
    return found ? *found : std::vector<Drop>{};
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard

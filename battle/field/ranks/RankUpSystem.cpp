/*
 * Works out the horde's rank from the live-zombie count and raises an event for each new best rank
 * in a level. An index names the bracket the count lies in, from 0 to the row count minus 1, while
 * a number tells how many ranks are reached and can equal the row count. With thresholds 10, 25
 * and 50, a count of 30 has index 2 and number 2, and a count of 50 has index 2 and number 3. The
 * getters compute from the current count, while OnUpdate keeps the level's best values.
 */
#include "battle/field/ranks/RankUpSystem.h"

#include <algorithm>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Progression {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;

void RankUpSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.ranks = Velloran::Install::ReadReference<RanksModel>(reader, "ranks");
    setup_.levelCurrentZombieCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentZombieCount");
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.rankUpEvent = &ScriptableGlobal<RankUpEvent>::Read(reader, "rankUpEvent");
}

void RankUpSystem::OnAwake() {
    // The getters read the last row or index into the table without checking, so at least one row
    // is required.
    if (Rows().empty()) throw hm::core::InvalidOperationException("RankUpSystem: the rank table has no rows");
    // Starting from the current value keeps the first update from taking it for a change and
    // losing a frame to the reset.
    levelRunningValue_ = setup_.levelRunning->Value();
    maxRankAchieved_ = 0;
    lastRankNumber_ = 0;
    maxHordeSize_ = 0;
}

// The count at which bracket index begins: 0 for the first, otherwise the threshold of row index -
// 1. An index past the end uses the last row.
std::int32_t RankUpSystem::GetBaseAbsoluteZombieCount(std::int32_t index) const {
    if (index <= 0) return 0;
    return Rows()[static_cast<size_t>(std::min(index, RowCount()) - 1)]->ActiveZombies();
}

std::int32_t RankUpSystem::GetRankSize(std::int32_t index) const {
    return GetBaseAbsoluteZombieCount(index + 1) - GetBaseAbsoluteZombieCount(index);
}

std::int32_t RankUpSystem::GetCurrentRankIndex() const {
    const std::int32_t count = CurrentZombieCount();
    // Searching from the top makes the highest bracket win when thresholds are equal.
    for (std::int32_t i = RowCount() - 1; i >= 0; --i)
        if (GetBaseAbsoluteZombieCount(i) <= count) return i;
    return 0;
}

bool RankUpSystem::IsAboveHighestRank() const { return CurrentZombieCount() >= Rows().back()->ActiveZombies(); }

std::int32_t RankUpSystem::GetCurrentRankNumber() const {
    return GetCurrentRankIndex() + (IsAboveHighestRank() ? 1 : 0);
}

float RankUpSystem::GetRelativeProgressInCurrentRank() const {
    const std::int32_t index = GetCurrentRankIndex();
    const std::int32_t size = GetRankSize(index);
    // Equal thresholds make an empty rank: it is full as soon as it is reached.
    if (size <= 0) return 1.0f;
    // With thresholds 25 and 50, a count of 30 gives (30 - 25) / 25 = 0.2. A count of 60 gives
    // 1.4, cut to 1.
    const float progress =
        static_cast<float>(CurrentZombieCount() - GetBaseAbsoluteZombieCount(index)) / static_cast<float>(size);
    return std::min(1.0f, progress);
}

std::int32_t RankUpSystem::RankMaxZombieCount() const {
    return Rows()[static_cast<size_t>(GetCurrentRankIndex())]->ActiveZombies();
}

const std::string& RankUpSystem::MaxRankNameKey() const {
    // Before any rank is reached the clamp turns -1 into 0, so the first row's name is returned.
    return Rows()[static_cast<size_t>(std::clamp(maxRankAchieved_ - 1, 0, RowCount() - 1))]->NameKey();
}

void RankUpSystem::OnUpdate(float) {
    const bool running = setup_.levelRunning->Value();
    // Both the start and the end of a level reset the values, so a level's best rank and horde
    // size last until the update that sees the flag drop.
    if (running != levelRunningValue_) {
        maxRankAchieved_ = 0;
        lastRankNumber_ = 0;
        maxHordeSize_ = 0;
        levelRunningValue_ = running;
        return;
    }
    if (!running) return;
    const std::int32_t rank = GetCurrentRankNumber();
    // Stands before the early return so that growth within one rank is recorded too.
    maxHordeSize_ = std::max(maxHordeSize_, CurrentZombieCount());
    if (rank == lastRankNumber_) return;
    lastRankNumber_ = rank;
    // Falling back and climbing again raises nothing. A jump over several ranks in one frame
    // raises a single event, for the rank landed on.
    if (rank <= maxRankAchieved_) return;
    maxRankAchieved_ = rank;
    const RankModel& row = *Rows()[static_cast<size_t>(rank - 1)];
    setup_.rankUpEvent->NextFrame(
        {.rankNameKey = row.NameKey(), .bonusEnergy = row.BonusEnergy(), .bonusZombies = row.BonusZombies()});
}

}  // namespace BWK::Hollowmere::ECS::Code::Progression

/*
 * Runs the level's upward play clock and its downward time limit. Both systems turn frame time
 * into whole seconds with TakeWholeSecond, each with its own remainder, and keep the visible
 * counts in shared globals. levelCompleted stops both: the time limit sets it on failure, and
 * ExtraPlay clears it to let them go on. The location key has to be set before
 * LevelTimeOverFailSystem starts, since its limit is looked up there once.
 */
#include "battle/field/level/LevelTimeSystems.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Level {

namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;

constexpr const char* kTag = "LevelTimeOverFailSystem";

// Counters add in 64 bits and saturate: the original's int would wrap.
std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b) {
    // One operand is widened first so the addition itself is done in 64 bits: 2147483647 plus 1 is
    // held exactly, then cut back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

// Seconds beyond the first stay in elapsed: 0.75 plus a frame of 2.5 makes 3.25, returns true and
// leaves 2.25 for later frames.
bool TakeWholeSecond(float& elapsed, float deltaTime) {
    if (std::isfinite(deltaTime) && deltaTime > 0.0f) elapsed += deltaTime;
    // Checked even when the delta was refused, so seconds already held are still paid out.
    if (elapsed < 1.0f) return false;
    elapsed -= 1.0f;
    return true;
}

// ---- LevelTimeSystem ----

void LevelTimeSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.levelTimeSeconds = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelTimeSeconds");
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.levelCompleted = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelCompleted");
}

void LevelTimeSystem::OnAwake() {
    elapsed_ = 0.0f;
    setup_.levelTimeSeconds->SetValue(0);
}

void LevelTimeSystem::OnUpdate(float deltaTime) {
    // Returning before the delta is added keeps stopped time out of the count, while the fraction
    // gathered so far survives the pause.
    if (!setup_.levelRunning->Value() || setup_.levelCompleted->Value()) return;
    if (TakeWholeSecond(elapsed_, deltaTime))
        setup_.levelTimeSeconds->SetValue(SaturatedAdd(setup_.levelTimeSeconds->Value(), 1));
}

// ---- LevelTimeOverFailSystem ----

void LevelTimeOverFailSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.levelCompleted = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelCompleted");
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.levelFailedTimeOver = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelFailedTimeOver");
    setup_.levelCurrentHumansCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentHumansCount");
    setup_.levelExtraTriesCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelExtraTriesCount");
    setup_.totalSecondsToLevelFail = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "totalSecondsToLevelFail");
    setup_.currentSecondsToLevelFail = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "currentSecondsToLevelFail");
    setup_.ignoreTimeFail = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "ignoreTimeFail");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
    setup_.addedExtraPlayEvent = &ScriptableGlobal<AddedExtraPlayEvent>::Read(reader, "addedExtraPlayEvent");
}

void LevelTimeOverFailSystem::OnAwake() {
    locations_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
    // Read before any global is written, so a key without a row throws with the counters and flags
    // still untouched.
    const std::int32_t limit = locations_->GetDataRef(setup_.locationKey->Value()).Value().GetTimeLimitSeconds();
    setup_.totalSecondsToLevelFail->SetValue(limit);
    setup_.currentSecondsToLevelFail->SetValue(limit);
    setup_.levelExtraTriesCount->SetValue(0);
    elapsedSeconds_ = 0.0f;
    // levelCompleted is not reset here; the completion system's start clears that one.
    setup_.levelFailedTimeOver->SetValue(false);
}

void LevelTimeOverFailSystem::OnUpdate(float deltaTime) {
    // The total is tested, not the current count, because 0 in the total means no limit, while a
    // current count of 0 must still reach the failure check below.
    if (setup_.ignoreTimeFail->Value() || !setup_.levelRunning->Value() || setup_.levelCompleted->Value() ||
        setup_.totalSecondsToLevelFail->Value() == 0)
        return;
    if (!TakeWholeSecond(elapsedSeconds_, deltaTime)) return;
    const std::int32_t remaining = setup_.currentSecondsToLevelFail->Value();
    if (remaining > 0) setup_.currentSecondsToLevelFail->SetValue(remaining - 1);
    // Reads the count after the decrement, so going from 1 to 0 with a human left fails in that
    // same second. With none left the count rests at 0 and the check repeats each whole second.
    if (setup_.currentSecondsToLevelFail->Value() <= 0 && setup_.levelCurrentHumansCount->Value() != 0) {
        // Set before levelCompleted, so code reacting to the completion can already tell it was a
        // timeout.
        setup_.levelFailedTimeOver->SetValue(true);
        setup_.levelCompleted->SetValue(true);
    }
}

void LevelTimeOverFailSystem::ExtraPlay(std::int32_t seconds) {
    if (seconds < 0) {
        hm::core::Log::Error(kTag, "ExtraPlay with " + std::to_string(seconds) + " seconds: extra time cannot be negative");
        return;
    }
    // After a 30 second limit has run out, 15 extra seconds make the total 45 and the current
    // count 15.
    setup_.totalSecondsToLevelFail->SetValue(SaturatedAdd(setup_.totalSecondsToLevelFail->Value(), seconds));
    setup_.currentSecondsToLevelFail->SetValue(SaturatedAdd(setup_.currentSecondsToLevelFail->Value(), seconds));
    // Cleared only after the counters have grown, so the level never reads as open again with the
    // old time. Zero seconds are accepted too: the try is counted, but an expired countdown fails
    // again at the next whole second if a human remains.
    setup_.levelCompleted->SetValue(false);
    setup_.levelFailedTimeOver->SetValue(false);
    setup_.levelExtraTriesCount->SetValue(SaturatedAdd(setup_.levelExtraTriesCount->Value(), 1));
    setup_.addedExtraPlayEvent->NextFrame({.time = seconds});
}

}  // namespace BWK::Hollowmere::ECS::Code::Level

/*
 * Turns frame times into two global counters, seconds and minutes, and reports each new minute.
 * Time gathers in a float remainder, a full second moves from there into the seconds counter, and
 * a multiple of sixty moves the minutes counter and sends the event.
 */
#include "meta/analytics/PlayTimeAnalyticsSystem.h"

#include <cmath>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Exceptions.h"
#include "services/analytics/AnalyticsModule.h"

namespace BWK::Hollowmere::ECS::Code::Analytics {

using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::MakeArgs;

AnalyticsArgArray PlayTimeAnalyticsEvent::Args() const { return MakeArgs({}); }

AnalyticsArgArray PlayTimeAnalyticsEvent::ProfileAttributesToUpdate() const {
    return MakeArgs({Brindlewick::Modules::Analytics::AnalyticsArg("playTime", minutes_)});
}

void PlayTimeAnalyticsSystem::ReadFields(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::GlobalVariableInt;
    using Skerrow::Globals::ScriptableGlobal;
    playTimeSeconds_ = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "playTimeSeconds");
    playTimeMinutes_ = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "playTimeMinutes");
}

void PlayTimeAnalyticsSystem::OnAwake() {
    if (!playTimeSeconds_ || !playTimeMinutes_)
        throw hm::core::InvalidOperationException("PlayTimeAnalyticsSystem needs playTimeSeconds and playTimeMinutes");
}

void PlayTimeAnalyticsSystem::OnUpdate(float deltaTime) {
    // A bad frame time must not poison the counter for the rest of the game.
    if (std::isfinite(deltaTime) && deltaTime > 0) elapsedSeconds_ += deltaTime;
    if (elapsedSeconds_ < 1) return;
    // Subtracting instead of zeroing keeps the remainder: 0.75 plus 0.5 counts one second and
    // leaves 0.25. A frame of 3.5 counts one second now and two more over the next frames.
    elapsedSeconds_ -= 1;
    const std::int32_t seconds = playTimeSeconds_->Value() + 1;
    playTimeSeconds_->SetValue(seconds);
    // The test reads the stored total, not the time since start: going from 119 to 120 raises the
    // minute, 121 does not.
    if (seconds % kSecondsPerMinute != 0) return;
    const std::int32_t minutes = playTimeMinutes_->Value() + 1;
    playTimeMinutes_->SetValue(minutes);
    Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().Send(
        PlayTimeAnalyticsEvent(minutes), Brindlewick::Modules::Analytics::AnalyticsEventImportance::Important);
}

}  // namespace BWK::Hollowmere::ECS::Code::Analytics

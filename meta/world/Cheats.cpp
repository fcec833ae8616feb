/*
 * Connects debug console commands to the global variables that hold level progress and play time.
 * ReadFields or a constructor supplies the variables, and OnAwake must run after that, since it
 * registers the action, subscribes to changes and shows the current value. Commands write the
 * globals, and the subscriptions carry the new values back to the console.
 */
#include "meta/world/Cheats.h"

#include <algorithm>
#include <string>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Cheats {

namespace {
using Skerrow::Globals::ScriptableGlobal;
using hm::core::DebugConsole;
}  // namespace

// Both the display and the command go through this accessor, so they share one name and default.
DebugConsole::IntConsoleVariable& ForceCompleteLevelCheatVars::LevelNumber() {
    return DebugConsole::IntVariable(kLevelNumberName, kLevelNumberDefault);
}

DebugConsole::IntConsoleVariable& PlayTimeCheatInitializer::PlayTimeCheatVars::PlayTime() {
    return DebugConsole::IntVariable(kPlayTimeName, 0);
}

// ---- LevelCheatInitializer ----

void LevelCheatInitializer::ReadFields(hm::engine::AssetReader& reader) {
    levelIndex_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "levelIndex");
    levelCompleted_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelCompleted");
}

void LevelCheatInitializer::OnAwake() {
#ifndef NDEBUG
    // Checked only in debug builds, where the variables are used.
    if (levelIndex_ == nullptr || levelCompleted_ == nullptr)
        throw hm::core::InvalidOperationException("LevelCheatInitializer needs the level index and completion flag");
    // The action captures nothing and looks the instance up when run, so after Dispose it finds
    // null instead of a destroyed object.
    DebugConsole::RegisterAction(kActionName, [] {
        if (instance_ != nullptr) instance_->ForceCompleteLevel();
    });
    // Ends the subscription of an earlier OnAwake before a new one replaces it.
    levelIndexSubscription_.Dispose();
    levelIndexSubscription_ = levelIndex_->Subscribe([this](const std::int32_t& index) { ShowIndex(index); });
    // The first instance to awake keeps the command; later ones still show their index.
    if (instance_ == nullptr) instance_ = this;
    ShowIndex(levelIndex_->Value());
#endif
}

void LevelCheatInitializer::ShowIndex(int index) { ForceCompleteLevelCheatVars::LevelNumber().SetValue(index + 1); }

void LevelCheatInitializer::ForceCompleteLevel() {
    // Completion is set before the index, so index subscribers already see the level as completed.
    levelCompleted_->SetValue(true);
    // The console counts from 1 and the index from 0: 5 gives 4, while 0 gives -1, which is raised
    // to 0.
    const int index = std::max(ForceCompleteLevelCheatVars::LevelNumber().Value() - 1, 0);
    if (levelIndex_->Value() != index) levelIndex_->SetValue(index);
}

void LevelCheatInitializer::Dispose() {
    // Disposing a later instance must not unhook the first.
    if (instance_ == this) instance_ = nullptr;
    levelIndexSubscription_.Dispose();
}

// ---- PlayTimeCheatInitializer ----

void PlayTimeCheatInitializer::ReadFields(hm::engine::AssetReader& reader) {
    playTime_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "playTime");
}

void PlayTimeCheatInitializer::OnAwake() {
#ifndef NDEBUG
    if (playTime_ == nullptr) throw hm::core::InvalidOperationException("PlayTimeCheatInitializer has no play time");
    // The action copies the variable's pointer rather than this, so it depends on the variable's
    // lifetime, not the initializer's.
    Skerrow::Globals::GlobalVariableInt* playTime = playTime_;
    DebugConsole::RegisterAction(kActionName, [playTime] { playTime->SetValue(playTime->Value() + kAddedMinutes); });
    const auto show = [](std::int32_t minutes) { PlayTimeCheatVars::PlayTime().SetText(std::to_string(minutes)); };
    show(playTime_->Value());
    // Never ended, as the play time lives for the run.
    (void)playTime_->Subscribe([show](const std::int32_t& minutes) { show(minutes); });
#endif
}

}  // namespace BWK::Hollowmere::ECS::Code::Cheats

#pragma once
// Two test commands of the debug console, in debug builds only (they rewrite saved progress):
//
//   "Force Complete Level"   marks the running level completed and sets the level index to the
//                            console's "Level Number" minus 1 (never below 0); the level loop
//                            then runs the completion flow, which advances the index
//   "Add play time 30 min"   adds 30 to the play time in minutes
//
// Each keeps a console variable showing its value: "Level Number" (the index + 1) and "Play time
// in minutes". In a release build both initializers do nothing, so the scene lists them alike.
//
//   {"type": "LevelCheatInitializer", "levelIndex": "globals/LocationIndex", "levelCompleted": "globals/LevelCompleted"}
//   {"type": "PlayTimeCheatInitializer", "playTime": "globals/PlayTime"}

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/core/DebugConsole.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Cheats {

struct ForceCompleteLevelCheatVars {
    static constexpr const char* kLevelNumberName = "Level Number";
    static constexpr int kLevelNumberDefault = 1;
    static hm::core::DebugConsole::IntConsoleVariable& LevelNumber();
};

class LevelCheatInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    static constexpr const char* kActionName = "Force Complete Level";

    LevelCheatInitializer() = default;
    LevelCheatInitializer(Skerrow::Globals::GlobalVariableInt* levelIndex,
                          Skerrow::Globals::GlobalVariableBool* levelCompleted)
        : levelIndex_(levelIndex), levelCompleted_(levelCompleted) {}
    ~LevelCheatInitializer() override { Dispose(); }

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void Dispose() override;

    // The first live instance; null when there is none.
    static LevelCheatInitializer* Instance() { return instance_; }
    void ForceCompleteLevel();

private:
    void ShowIndex(int index);

    Skerrow::Globals::GlobalVariableInt* levelIndex_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* levelCompleted_ = nullptr;
    Skerrow::Globals::GlobalVariableInt::Subscription levelIndexSubscription_;
    inline static LevelCheatInitializer* instance_ = nullptr;
};

class PlayTimeCheatInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    static constexpr const char* kActionName = "Add play time 30 min";
    static constexpr int kAddedMinutes = 30;

    struct PlayTimeCheatVars {
        static constexpr const char* kPlayTimeName = "Play time in minutes";
        static hm::core::DebugConsole::IntConsoleVariable& PlayTime();
    };

    PlayTimeCheatInitializer() = default;
    explicit PlayTimeCheatInitializer(Skerrow::Globals::GlobalVariableInt* playTime) : playTime_(playTime) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;

private:
    Skerrow::Globals::GlobalVariableInt* playTime_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Cheats

#pragma once
// The level map's four marker templates (scene-object templates by asset name):
//
//   assets/contexts/LevelMap.json:
//   {"type": "LevelMapContext", "completedLevel": "levelmap/Level_Completed",
//    "newLevel": "levelmap/Level_New", "bossLevel": "levelmap/Level_Boss",
//    "currentLevel": "levelmap/Level_Current"}
//
// The templates load from the engine's assets on first use; a missing one throws, naming it.

#include <memory>
#include <string>

#include "foundation/install/ScriptableAsset.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

class LevelMapContext final : public Velloran::Install::ScriptableAsset {
public:
    struct Names {
        std::string completedLevel, newLevel, bossLevel, currentLevel;
    };
    using Template = std::shared_ptr<const hm::engine::SceneTemplate>;

    LevelMapContext() = default;
    explicit LevelMapContext(Names names) : names_(std::move(names)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

    Template CompletedLevel() const { return Load(names_.completedLevel, completed_); }
    Template NewLevel() const { return Load(names_.newLevel, new_); }
    Template BossLevel() const { return Load(names_.bossLevel, boss_); }
    Template CurrentLevel() const { return Load(names_.currentLevel, current_); }

private:
    Template Load(const std::string& name, Template& cache) const;

    Names names_;
    mutable Template completed_, new_, boss_, current_;
};

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap

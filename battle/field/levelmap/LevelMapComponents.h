#pragma once
// The level map's scene side.
//
//   LevelMapPoints          a behaviour whose points are its own transform and every transform
//                           below it, in hierarchy order (collected when it wakes): one chapter's
//                           marker places
//   LevelMapPointsProvider  puts the map's point sets on an entity of the default world while it
//                           lives: {"type": "LevelMapPointsProvider", "levelMapPoints":
//                           ["Previous Chapter", "Current Chapter"]} (paths below its object)
//   LevelProvider           on a marker template, where its decorations and label stand:
//                           {"type": "LevelProvider", "constructionTransform": "Construction",
//                            "enemyTransform": "Enemy", "enemyTransforms": ["Enemy 1", "Enemy 2"],
//                            "dropTransform": "Drop", "level": "Label", "startLabel": "Start"}
//                           ("level" names an object with a WorldText; "startLabel" may be left out)
//   ColliderButton          a tap on its object's collider (see ColliderButton.h)
//
// LevelMapPointsComponent is the entity's component; LevelMapInitializedMarker says its markers
// are placed.

#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class LevelMapPoints final : public hm::engine::Component {
public:
    const std::vector<hm::engine::Ref<hm::engine::SceneObject>>& Points() const { return points_; }

protected:
    void Awake() override;

private:
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> points_;
};

struct LevelMapPointsComponent {
    std::vector<hm::engine::Ref<LevelMapPoints>> levelMapPoints{};
};

struct LevelMapInitializedMarker {};

class LevelMapPointsProvider final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::string> paths_;
    hm::ecs::Entity entity_{};
};

struct LevelComponent {
    hm::engine::Ref<hm::engine::SceneObject> constructionTransform{};
    hm::engine::Ref<hm::engine::SceneObject> enemyTransform{};
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> enemyTransforms{};
    hm::engine::Ref<hm::engine::SceneObject> dropTransform{};
    hm::engine::Ref<hm::engine::WorldText> level{};
    hm::engine::Ref<hm::engine::SceneObject> startLabel{};
};

class LevelProvider final : public hm::engine::Component {
public:
    const LevelComponent& Level() const { return level_; }
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;

private:
    LevelComponent level_;
    std::vector<std::string> enemyPaths_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
